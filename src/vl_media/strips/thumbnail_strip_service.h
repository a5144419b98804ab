#pragma once

#include "vl_async/scope.h"
#include "vl_media/ffmpeg/thumbnail_extractor.h"
#include "vl_media/strips/thumbnail_strip_store.h"

namespace vl {

class ExactFrames;
class StripSession;

// Makes and serves the strip of the local video that is being watched, a picture for every second,
// and takes exact frames of any medium. Without ffmpeg, and once disposed, it answers nothing.
class ThumbnailStripService {
public:
    explicit ThumbnailStripService(QString root);
    ~ThumbnailStripService();

    // Starts, or keeps, the strip of the file at `path`: from `position` to the end, then back to
    // the start. Fails only when the cache cannot be written, or when it is superseded.
    Future<Result<>> open(Duration duration, Duration position, QString path);

    void movePlayhead(Duration position);

    // While the video plays, ffmpeg leaves it most of the processor.
    void setPlaybackActive(bool active);

    // Asks for the minute around `position` next.
    void hint(Duration position);

    // A tile of the open strip, provided that `source` is the path that it was opened with.
    // `cachedTileAt` looks only in memory; `tileAt` also reads the disk and gives a hint.
    std::optional<ThumbnailTile> cachedTileAt(const QString& source, Duration position);
    Future<std::optional<ThumbnailTile>> tileAt(const QString& source, Duration position);

    Future<> deleteForFile(QString path);

    // Stops making the open strip.
    void release();

    void dispose();

    Future<bool> canExtractFrames();

    // One JPEG of the preview width, of a file, an address or an HLS stream. Cancelling the task
    // stops its downloads and ffmpeg; it may outlive the service.
    Task<std::optional<QByteArray>> extractFrame(FrameRequest request);

    // Reads an HLS stream's playlists ahead of its first frame.
    void warmupRemote(QString uri, HttpHeaders headers);

private:
    Task<Result<>> runOpen(Duration duration, Duration position, QString path);
    Task<Result<std::optional<ThumbnailStripMeta>>> metaFor(FfmpegThumbnailExtractor extractor,
                                                            ThumbnailStripMeta wanted);
    bool isOpen(const QString& source) const;

    ThumbnailStripStore store_;
    std::shared_ptr<ExactFrames> exactFrames_;
    std::unique_ptr<StripSession> session_;
    bool playbackActive_ = false;
    bool quotaSwept_ = false;
    bool disposed_ = false;
    Scope opening_;
    Scope scope_;
};

}  // namespace vl
