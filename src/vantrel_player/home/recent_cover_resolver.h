#pragma once

#include "vl_async/scope.h"
#include "vl_core/entities/media_ref.h"
#include "vl_media/ffmpeg/cover_art.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"

#include <map>

namespace vl {

class MediaCache;
class ThumbnailStripService;

// Where to take the frame of a medium's cover: at `position` when that is well inside it.
Duration coverFramePosition(std::optional<Duration> duration, std::optional<Duration> position);

// The picture files beside a video that would be its cover, in the order to try.
QStringList sidecarCoverCandidates(const QString& videoPath);

// Finds the covers of recent media: the cached one, a picture beside the file, the art inside it,
// or a frame near where the learner stopped, from the file or from the cached segments of a stream.
// One ffmpeg runs at a time.
class RecentCoverResolver {
public:
    using Cover = std::optional<QByteArray>;

    RecentCoverResolver(QString coversFolder, ThumbnailStripService& frameSource,
                        MediaCache& cache);

    // Looks only once for each medium and second.
    Future<Cover> coverFor(const MediaRef& ref, std::optional<Duration> position);

private:
    Task<Cover> resolve(MediaRef ref, std::optional<Duration> position);
    Task<Cover> coverOfFile(MediaRef ref, QString path, std::optional<Duration> position);
    Task<Cover> coverOfSegments(MediaRef ref, std::optional<Duration> position);
    Task<Cover> embedded(QString path);
    Future<> keep(const QString& mediaId, const QByteArray& jpeg, std::int64_t seconds) const;

    QString folder_;
    ThumbnailStripService& frameSource_;
    MediaCache& cache_;
    FfmpegLocator ffmpeg_;
    std::map<std::pair<QString, std::int64_t>, Future<Cover>> memo_;
    CoverTaskQueue queue_;
    Scope scope_;
};

}  // namespace vl
