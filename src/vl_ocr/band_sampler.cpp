#include "vl_ocr/band_sampler.h"

#include "vl_media/ffmpeg/ffmpeg_run.h"
#include "vl_media/seconds_text.h"
#include "vl_ocr/subtitle_reading.h"

#include <numeric>

namespace vl {
namespace {

constexpr int kBandWidth = 1280;

// The length of the PGM file with which `stream` starts: three lines of header, then the pixels.
qsizetype firstImageSize(QByteArrayView stream)
{
    constexpr qsizetype kLongestHeader = 32;
    static const QRegularExpression header(R"(^P5\n(\d{1,5}) (\d{1,5})\n255\n)");
    const auto match =
        header.match(QString::fromLatin1(stream.first(std::min(stream.size(), kLongestHeader))));
    return match.capturedLength() + match.captured(1).toLongLong() * match.captured(2).toLongLong();
}

}  // namespace

Task<Result<std::vector<BandSample>>> sampleBands(QString ffmpeg, QString path, Duration from,
                                                  int count)
{
    // Of each step, the rounding of `fps` keeps the last frame before its middle.
    const QString filters =
        QString("fps=1000/%1:start_time=0,crop=iw:ih*%2:0:ih-oh,scale=%3:-2,format=gray")
            .arg(wholeMilliseconds(kSampleStep))
            .arg(1 - kSubtitleBandTop)
            .arg(kBandWidth);
    QStringList arguments{"-ss", seekText(from), "-i", ffmpegLocation(path)};
    arguments << videoOnly() << "-vf" << filters << "-frames:v" << QString::number(count);
    arguments += {"-f", "image2pipe", "-vcodec", "pgm", "pipe:1"};

    std::vector<BandSample> samples;
    QByteArray pending;
    const auto cut = [&](const QByteArray& output) {
        pending += output;
        for (qsizetype size = 0; (size = firstImageSize(pending)) > 0 && size <= pending.size();) {
            samples.push_back({from + std::ssize(samples) * kSampleStep, pending.first(size)});
            pending.remove(0, size);
        }
    };
    const ProcessResult run =
        co_await runFfmpeg({.program = ffmpeg, .arguments = arguments, .onOutput = cut});
    cut(run.output);
    if (!run.succeeded())
        co_return Err(OcrFailure("无法读取视频画面", run.errorText));
    co_return samples;
}

bool looksUnchanged(const BandSample& before, const BandSample& after)
{
    constexpr int kClearDifference = 64;
    constexpr int kStrayPixels = 20;
    const auto differs = [](uchar a, uchar b) { return int{std::abs(a - b) > kClearDifference}; };
    return before.image.size() == after.image.size()
           && std::inner_product(before.image.begin(), before.image.end(), after.image.begin(), 0,
                                 std::plus(), differs)
                  <= kStrayPixels;
}

}  // namespace vl
