#pragma once

#include "vantrel_player/session/subtitles/cue_timeline.h"

#include <QHash>

namespace vl {

class LoopController;
class SqliteSubtitleRepository;

// Shifts and stretches the medium's subtitle tracks: by at most ten minutes and five per cent. The
// current track changes at once, and stays changed even when storing that fails.
class SubtitleCalibrator {
public:
    SubtitleCalibrator(SessionCore& core, CueTimeline& timeline, LoopController& loops,
                       SqliteSubtitleRepository& subtitles);

    // For any stored track. Without `scale` the track keeps its own. Answers the offset now in
    // force; nothing when it could not be stored.
    Future<std::optional<Duration>> setSubtitleCalibration(const QString& trackId, Duration offset,
                                                           std::optional<double> scale,
                                                           QString message);

    Future<std::optional<Duration>> setSubtitleOffsetFor(const QString& trackId, Duration offset);
    Future<std::optional<Duration>> resetSubtitleCalibrationFor(const QString& trackId);

    // By track id, for the tracks whose calibration is worth mentioning.
    Future<QHash<QString, QString>> subtitleCalibrationLabels();

private:
    Task<std::optional<Duration>> calibrate(QString trackId, Duration offset,
                                            std::optional<double> scale, QString message);

    SessionCore& core_;
    CueTimeline& timeline_;
    LoopController& loops_;
    SqliteSubtitleRepository& subtitles_;
    Scope scope_;
};

// "+" or "−"
QString signOf(Duration offset);

// "−1.23s"
QString formatOffsetSeconds(Duration offset);

// "已偏移 −1.23s · 帧率补偿 ×1.042"; nothing for a calibration that nobody would notice.
std::optional<QString> subtitleCalibrationLabel(Duration offset, double scale);

}  // namespace vl
