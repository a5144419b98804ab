/*
 * Has ffmpeg extract the picture attached to a media file, and measures how bright a JPEG is. The
 * two functions share no state and can be used apart.
 */
#include "vl_media/ffmpeg/cover_art.h"

#include "vl_core/log.h"
#include "vl_media/ffmpeg/ffmpeg_run.h"
#include "vl_media/frames/preview_encoder.h"

namespace vl {

Task<std::optional<QByteArray>> extractEmbeddedCover(QString executable, QString media)
{
    // Every video stream less the real ones leaves the attached pictures.
    QStringList arguments{"-i", ffmpegLocation(media), "-map", "0:v", "-map", "-0:V"};
    // One frame is enough: with several attached pictures, the pipe still carries a single JPEG.
    arguments +=
        {"-frames:v", "1", "-vf", scaleFilter(kPreviewWidth), "-c:v", "mjpeg", "-q:v", "4"};
    arguments += {"-f", "image2pipe", "pipe:1"};
    const ProcessResult run =
        co_await runFfmpeg({.program = executable, .arguments = arguments, .timeout = 20s});
    if (run.succeeded() && !run.output.isEmpty())
        co_return run.output;
    // A file without an attached picture makes ffmpeg fail with "does not contain any stream".
    // That is an ordinary answer here, so it stays out of the log.
    if (run.end == ProcessResult::End::FailedToStart)
        debugLog("[covers] 读内嵌封面异常：" + run.errorText);
    else if (!run.errorText.isEmpty() && !run.errorText.contains("does not contain any stream"))
        debugLog(QString("[covers] 读内嵌封面失败（exit=%1）：").arg(run.exitCode) + run.errorText);
    co_return std::nullopt;
}

std::optional<double> meanLumaOfJpeg(const QByteArray& jpeg, int step)
{
    const QImage image = QImage::fromData(jpeg);
    if (image.isNull())
        return std::nullopt;
    // A step of 0 or less would keep the loops below from advancing.
    step = std::max(step, 1);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < image.width(); x += step) {
            const QRgb pixel = image.pixel(x, y);
            // The plain mean of the three channels: a pixel of 30, 60, 90 counts as 60.
            sum += (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0;
            ++count;
        }
    }
    // An image that is not null has at least the pixel at 0, 0, so `count` is never 0 here.
    return sum / count;
}

}  // namespace vl
