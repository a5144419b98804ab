#include "vl_media/ffmpeg/hard_subtitle_frame_grabber.h"

#include "vl_core/log.h"
#include "vl_core/url.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_media/ffmpeg/ffmpeg_run.h"
#include "vl_media/request_headers.h"
#include "vl_media/seconds_text.h"

namespace vl {
namespace {

constexpr int kWidth = 960;
constexpr Duration kTimeLimit = 30s;

Task<std::optional<QByteArray>> takePng(ProcessRequest request, Duration at)
{
    if (at < 0s)
        co_return std::nullopt;
    const ProcessResult run = co_await runFfmpeg(std::move(request));
    if (!run.output.isEmpty())
        co_return run.output;
    const QString line = run.end == ProcessResult::End::FailedToStart
                             ? "[vl/mask-probe] 取帧异常（%1ms）："
                             : "[vl/mask-probe] 取帧无结果（%1ms）：";
    debugLog(line.arg(wholeMilliseconds(at)) + run.errorText);
    co_return std::nullopt;
}

}  // namespace

Task<std::optional<HardSubtitleFrameGrabber>> HardSubtitleFrameGrabber::create()
{
    const std::optional<QString> executable = co_await FfmpegLocator().locate();
    co_return executable ? std::optional(HardSubtitleFrameGrabber(*executable)) : std::nullopt;
}

Task<std::optional<QByteArray>>
HardSubtitleFrameGrabber::grab(const QString& input, Duration at,
                               const std::optional<QString>& referer) const
{
    QStringList arguments;
    if (isHttpUrl(input) && referer && !referer->isEmpty())
        arguments << "-referer" << headerBytes(*referer);
    // Threads would decode frames past the one wanted, each with pictures of its own.
    arguments << "-threads" << "1" << "-ss" << seekText(at) << "-i" << ffmpegLocation(input)
              << videoOnly();
    arguments += {"-frames:v", "1",   "-vf",   scaleFilter(kWidth), "-f", "image2pipe",
                  "-vcodec",   "png", "pipe:1"};
    return takePng({.program = executable_, .arguments = arguments, .timeout = kTimeLimit}, at);
}

}  // namespace vl
