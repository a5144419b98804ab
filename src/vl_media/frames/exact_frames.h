#pragma once

#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_media/ffmpeg/thumbnail_extractor.h"
#include "vl_media/frames/hls_frame_resolver.h"

namespace vl {

// Takes single frames with ffmpeg. Of an HLS stream it downloads just the segment that holds the
// frame, after its initialisation section if it has one, and only where that fails does it let
// ffmpeg read the stream. It outlives its tasks.
class ExactFrames {
public:
    // Nothing without ffmpeg, and once disposed.
    Task<std::optional<FfmpegThumbnailExtractor>> extractor();

    Task<std::optional<QByteArray>> extract(FrameRequest request);

    Task<> warmup(QString address, HttpHeaders headers)
    {
        return hls_.warmup(std::move(address), std::move(headers));
    }

    void dispose() { disposed_ = true; }

private:
    FfmpegLocator locator_;
    HlsFrameResolver hls_;
    bool disposed_ = false;
};

}  // namespace vl
