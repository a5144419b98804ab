/*
 * Applies an offset and a scale to a subtitle track, and words the result for notices and labels.
 * The public setters end in setSubtitleCalibration, which limits the values and starts calibrate
 * in scope_. If the track is the current one, the timeline and the sentence loop change before the
 * storing is awaited; another track changes in storage alone.
 */
#include "vantrel_player/session/subtitles/subtitle_calibrator.h"

#include "vantrel_player/session/playback/loop_controller.h"
#include "vl_storage/subtitle_repository.h"

namespace vl {
namespace {

Duration clampOffset(Duration offset)
{
    return std::clamp<Duration>(offset, -600s, 600s);
}

}  // namespace

SubtitleCalibrator::SubtitleCalibrator(SessionCore& core, CueTimeline& timeline,
                                       LoopController& loops, SqliteSubtitleRepository& subtitles)
    : core_(core), timeline_(timeline), loops_(loops), subtitles_(subtitles)
{}

Future<std::optional<Duration>>
SubtitleCalibrator::setSubtitleCalibration(const QString& trackId, Duration offset,
                                           std::optional<double> scale, QString message)
{
    // A missing scale stays missing, which lets the track keep its own; 1.2 becomes 1.05.
    if (scale)
        scale = std::clamp(*scale, 0.95, 1.05);
    return scope_.start(calibrate(trackId, clampOffset(offset), scale, std::move(message)));
}

Future<std::optional<Duration>> SubtitleCalibrator::setSubtitleOffsetFor(const QString& trackId,
                                                                         Duration offset)
{
    // The limits lie evenly around zero, so the sign of the unlimited offset is also that of the
    // limited one: -700s is announced as minus 600s.
    return setSubtitleCalibration(trackId, offset, std::nullopt,
                                  "字幕偏移 " + signOf(offset)
                                      + formatNoticeTime(clampOffset(offset)));
}

Future<std::optional<Duration>>
SubtitleCalibrator::resetSubtitleCalibrationFor(const QString& trackId)
{
    const bool isCurrent = timeline_.isCurrentSubtitleTrack(trackId);
    return setSubtitleCalibration(
        trackId, 0s, 1.0, isCurrent ? "已清除校准，字幕回到原始时间轴" : "已清除这条字幕的校准");
}

Future<QHash<QString, QString>> SubtitleCalibrator::subtitleCalibrationLabels()
{
    return scope_.start([this]() -> Task<QHash<QString, QString>> {
        QHash<QString, QString> labels;
        for (const SubtitleTrack& stored : (co_await subtitles_.tracksFor(core_.mediaId()))
                                               .value_or(std::vector<SubtitleTrack>())) {
            // The timeline's copy wins for the current track, because it may hold a calibration
            // that couldn't be stored.
            const SubtitleTrack& track =
                timeline_.isCurrentSubtitleTrack(stored.id) ? *timeline_.track() : stored;
            if (const auto label = subtitleCalibrationLabel(track.offset, track.scaleFactor))
                labels.insert(track.id, *label);
        }
        co_return labels;
    });
}

Task<std::optional<Duration>> SubtitleCalibrator::calibrate(QString trackId, Duration offset,
                                                            std::optional<double> scale,
                                                            QString message)
{
    // Read once before the wait, because the current track can change during it. The same answer
    // then decides when the notice appears: at once for the current track, after a successful save
    // for another.
    const bool isCurrent = timeline_.isCurrentSubtitleTrack(trackId);
    const auto storing = subtitles_.updateTrackCalibration(trackId, offset, scale);
    if (isCurrent) {
        timeline_.calibrate(offset, scale.value_or(timeline_.track()->scaleFactor));
        loops_.reapplySentenceLoop();
        core_.showNotice(message);
    }
    const bool stored = core_.succeeded(co_await storing);
    if (stored && !isCurrent)
        core_.showNotice(message);
    co_return stored || isCurrent ? std::optional(offset) : std::nullopt;
}

QString signOf(Duration offset)
{
    return offset < 0s ? "−" : "+";
}

QString formatOffsetSeconds(Duration offset)
{
    return signOf(offset)
           + QString::number(static_cast<double>(wholeMilliseconds(abs(offset))) / 1000, 'f', 2)
           + 's';
}

std::optional<QString> subtitleCalibrationLabel(Duration offset, double scale)
{
    QStringList parts;
    if (abs(offset) >= 10ms)
        parts.append("已偏移 " + formatOffsetSeconds(offset));
    // Smaller differences would print as ×1.000: a scale of 1.0004 gives no part, and 1.0427 gives
    // ×1.043.
    if (std::abs(scale - 1) >= 0.0005)
        parts.append("帧率补偿 ×" + QString::number(scale, 'f', 3));
    return parts.isEmpty() ? std::nullopt : std::optional(parts.join(" · "));
}

}  // namespace vl
