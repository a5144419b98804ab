#pragma once

#include "vl_async/future.h"
#include "vl_core/entities/cue.h"
#include "vl_core/entities/subtitle_track.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <future>
#include <memory>
#include <stop_token>

namespace vl {

class VlDatabase;

// Subtitle tracks with their calibration and their cues. Changing what is not stored is no failure.
class SqliteSubtitleRepository {
public:
    explicit SqliteSubtitleRepository(VlDatabase& database) : database_(database) {}

    // Its media item must be stored. A known track keeps its place in `tracksFor`.
    Future<Result<>> saveTrack(const SubtitleTrack& track);

    // In the order in which they were first stored.
    Future<Result<std::vector<SubtitleTrack>>> tracksFor(const QString& mediaRefId);

    // Replaces the cues of a stored track. On failure the old ones stay.
    Future<Result<>> saveCues(const QString& trackId, std::vector<Cue> cues);

    // Both at once: on failure the track and its cues stay as they were, so a new source is
    // never stored with the cues of the old one. So they stay too when `stop` is asked for before
    // the write ends, which then fails; unless another write was asked for since, which may build
    // on this one (an edit, a calibration, a group).
    Future<Result<>> saveTrackWithCues(const SubtitleTrack& track, std::vector<Cue> cues,
                                       std::stop_token stop = {});

    // Tells a save of the track under way that a write is coming which builds on it, so that it
    // is no longer given up. Each write here tells it itself; this is for one that has to wait
    // for something else first.
    void keepSaveUnderWay(const QString& trackId);

    // Makes the saves of a track with its cues asked for from now on wait, on the database's
    // thread and before they write, until `released` is ready or its promise is gone. A test holds
    // a long save this way, to leave its film while it is under way whatever the machine's speed.
    void holdSavesUntil(std::shared_future<void> released) { held_ = std::move(released); }

    Future<Result<std::vector<Cue>>> loadCues(const QString& trackId);

    // Without `scaleFactor` the stored scale stays.
    Future<Result<>> updateTrackCalibration(const QString& trackId, Duration offset,
                                            std::optional<double> scaleFactor = {});

    // Without `groupId` the cues leave their group.
    Future<Result<>> setCueGroup(const QString& trackId, const QStringList& cueIds,
                                 const std::optional<QString>& groupId);

    Future<Result<>> removeTrack(const QString& trackId);

private:
    VlDatabase& database_;
    QHash<QString, std::weak_ptr<std::atomic_bool>> mayGiveUp_;  // of saves under way, by track
    std::shared_future<void> held_;                              // none unless a test holds them
};

}  // namespace vl
