#include "vl_media/frames/exact_frames.h"

namespace vl {

Task<std::optional<FfmpegThumbnailExtractor>> ExactFrames::extractor()
{
    const std::optional<QString> executable = co_await locator_.locate();
    if (!executable || disposed_)
        co_return std::nullopt;
    co_return FfmpegThumbnailExtractor(*executable);
}

Task<std::optional<QByteArray>> ExactFrames::extract(FrameRequest request)
{
    const auto ffmpeg = co_await extractor();
    if (!ffmpeg)
        co_return std::nullopt;
    co_return co_await ffmpeg->extractFrame(request);
}

Task<> ExactFrames::warmup(QString, RequestHeaders)
{
    co_await locator_.locate();
}

}  // namespace vl
