#include "vl_media/ffmpeg/hard_subtitle_frame_grabber.h"

#include "vl_core/log.h"
#include "vl_core/url.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_media/ffmpeg/ffmpeg_run.h"
#include "vl_media/request_headers.h"
#include "vl_media/seconds_text.h"

#include <QFile>
#include <QTemporaryDir>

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

Task<std::vector<std::optional<QByteArray>>>
HardSubtitleFrameGrabber::grabRun(std::vector<Duration> times, const QString& input) const
{
    if (times.size() == 1)
        co_return std::vector{co_await grab(input, times.front())};
    std::vector<std::optional<QByteArray>> pngs(times.size());
    const QTemporaryDir folder;
    if (times.empty() || times.front() < 0s || !folder.isValid())
        co_return pngs;
    // Each branch keeps the first frame from its time on, as the seek of a grab does, with the
    // times counted from the film's start as a seek counts them; a branch that has its frame passes
    // on no other to be scaled.
    QString graph = QString("[0:V:0]split=%1").arg(times.size());
    for (std::size_t index = 0; index < times.size(); ++index)
        graph += QString("[in%1]").arg(index);
    QStringList outputs;
    for (std::size_t index = 0; index < times.size(); ++index) {
        graph += QString(";[in%1]trim=start=%2,select=eq(n\\,0),%3[out%1]")
                     .arg(index)
                     .arg(seekText(times[index]), scaleFilter(kWidth));
        outputs << "-map" << QString("[out%1]").arg(index) << "-frames:v" << "1" << "-f"
                << "image2pipe" << "-vcodec" << "png" << folder.filePath(QString::number(index));
    }
    // A run decodes every frame from the key frame before its first time on to its last, which
    // threads decode several times sooner; the few that they decode beyond it are wasted.
    QStringList arguments{"-copyts",
                          "-start_at_zero",
                          "-ss",
                          seekText(times.front()),
                          "-i",
                          ffmpegLocation(input),
                          "-filter_complex",
                          graph};
    const ProcessResult run = co_await runFfmpeg({.program = executable_,
                                                  .arguments = arguments + outputs,
                                                  .timeout = kTimeLimit * qsizetype(times.size())});
    if (!run.succeeded())
        debugLog("[vl/mask-probe] 连续取帧失败：" + run.errorText);
    // A run that was killed may have left a picture half written.
    if (run.end == ProcessResult::End::TimedOut || run.end == ProcessResult::End::Crashed)
        co_return pngs;
    for (std::size_t index = 0; index < times.size(); ++index) {
        QFile file(folder.filePath(QString::number(index)));
        if (file.open(QIODevice::ReadOnly) && file.size() > 0)
            pngs[index] = file.readAll();
    }
    co_return pngs;
}

}  // namespace vl
