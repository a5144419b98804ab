#pragma once

#include "vl_async/task.h"
#include "vl_media/request_headers.h"
#include "vl_media/strips/thumbnail_pack.h"

namespace vl {

struct FrameRequest {
    QString source;  // a path or an address
    Duration at{};
    Duration timeout = 8s;  // for ffmpeg, and for each wait on the network
    HttpHeaders headers;
    bool seekAfterInput = false;  // decode from the start: slow, but needs no index
};

struct ChunkRequest {
    QString path;
    int startSecond = 0;
    int seconds = 0;
    int height = 0;   // from probeHeight
    int threads = 0;  // 0: no limit
};

// A line for the debug log about the chunk at `startSecond`.
void logChunkProblem(int startSecond, const QString& problem);

// Makes pictures of the preview width with ffmpeg. A plain value; its tasks may outlive it, and
// cancelling one kills ffmpeg. A failure answers nothing and leaves a line in the debug log.
class FfmpegThumbnailExtractor {
public:
    explicit FfmpegThumbnailExtractor(QString executable) : executable_(std::move(executable)) {}

    // A picture for each second; fewer when the file ends first.
    Task<std::optional<ThumbnailPack>> extractChunk(ChunkRequest request) const;

    // The height of the file's pictures at the preview width.
    Task<std::optional<int>> probeHeight(int threads, QString path) const;

    // A JPEG.
    Task<std::optional<QByteArray>> extractFrame(FrameRequest request) const;

private:
    QString executable_;
};

}  // namespace vl
