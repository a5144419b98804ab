#include "vl_ocr/band_sampler.h"

#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_media/ffmpeg/ffmpeg_run.h"
#include "vl_media/seconds_text.h"
#include "vl_ocr/kept_frames.h"
#include "vl_ocr/subtitle_reading.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace vl {
namespace {

constexpr int kBandWidth = 1280;

// The median of each pixel is taken over the frames of ±0.2 s.
constexpr int kMedianFramesPerSecond = 10;
constexpr int kMedianRadius = 2;
constexpr Duration kMedianReach = kMedianRadius * Duration(1s) / kMedianFramesPerSecond;

constexpr qsizetype kChannels = 3;

// The film may end so much sooner than it is thought to.
constexpr Duration kUncertainEnd = 5s;

// When the median of a window is taken, `t` being the time of its last frame. Of each step only
// one median is kept, that of the window around the last frame before the step's middle, and the
// median costs about as much as the decoding: so it is taken of those windows alone, and the others
// pass unchanged, to be dropped. But where the video ends, its last window is kept whatever its
// place in its step, so near the end, and where the length is not known, every one is taken.
QString medianTimes(Duration from, Duration length)
{
    if (length <= Duration{})
        return "1";
    const Duration frame = Duration(1s) / kMedianFramesPerSecond;
    const Duration window = 2 * kMedianRadius * frame;
    // The step in which a frame at `t - after` is kept, rounded to the nearest as ffmpeg does.
    const auto stepOf = [&](Duration after) {
        return QString("round((t-%1)/%2)").arg(secondsText(from + after), secondsText(kSampleStep));
    };
    return QString("gte(t\\,%1)+not(eq(%2\\,%3))")
        .arg(secondsText(length - kUncertainEnd), stepOf(window), stepOf(window - frame));
}

// The filter that takes the subtitle band of a frame.
QString bandCrop()
{
    return QString("crop=iw:ih*%1:0:ih-oh").arg(1 - kSubtitleBandTop);
}

// The filters that make a frame of a closer look of the band: the channels are made with the
// matrix of standard-definition video whatever the film's, so that their luma is the film's own
// to a level.
QString frameImage()
{
    return QString("scale=%1:-2:in_color_matrix=bt601:flags=%2,format=rgb24")
        .arg(kBandWidth)
        .arg("bicubic+accurate_rnd+full_chroma_int");
}

// The header of the PPM or PGM file with which `stream` starts: three lines, then the pixels.
// Captured: the kind (6 for RGB, 5 for grey or planes of YUV), the width and the height.
QRegularExpressionMatch headerOf(QByteArrayView stream)
{
    constexpr qsizetype kLongestHeader = 32;
    static const QRegularExpression header(R"(^P([56])\n(\d{1,5}) (\d{1,5})\n255\n)");
    return header.match(QString::fromLatin1(stream.first(std::min(stream.size(), kLongestHeader))));
}

// The time of each packet that ffmpeg's frame checksums of the video list, in order: "#tb 0:
// 1/12800" gives the time base, and each packet's line its stream, its times and more, with flags
// at its end where they are other than a key frame's alone. `keysOnly` keeps the key frames; none
// where the output names no time base, or a packet has no time of its own, as an AVI file's that
// holds frames out of order: its packets tell only the order in which they are decoded.
std::optional<std::vector<Duration>> packetTimesOf(const QByteArray& output, bool keysOnly)
{
    static const QRegularExpression timeBase(R"(^#tb 0: (\d+)/(\d+)$)",
                                             QRegularExpression::MultilineOption);
    static const QRegularExpression anyPacket(R"(^0, *-?\d+, *(-?\d+),)",
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression keyPacket(R"(^0, *-?\d+, *(-?\d+),[^F\n]*$)",
                                              QRegularExpression::MultilineOption);
    const QString text = QString::fromLatin1(output);
    const auto base = timeBase.match(text);
    if (!base.hasMatch() || base.captured(2).toLongLong() <= 0)
        return std::nullopt;
    std::vector<Duration> times;
    for (const auto& packet : (keysOnly ? keyPacket : anyPacket).globalMatch(text)) {
        const qint64 time = packet.captured(1).toLongLong();
        if (time == std::numeric_limits<qint64>::min())
            return std::nullopt;
        times.push_back(Duration(time * base.captured(1).toLongLong() * Duration(1s).count()
                                 / base.captured(2).toLongLong()));
    }
    return times;
}

// Where decoding from a seek to `at` begins, told by decoding key frames on to the first.
Task<std::optional<Duration>> decodedStartOf(const QString& ffmpeg, const QString& path,
                                             Duration at)
{
    QStringList arguments{"-copyts", "-start_at_zero", "-noaccurate_seek", "-skip_frame", "nokey"};
    arguments << "-ss" << seekText(at) << "-i" << ffmpegLocation(path) << videoOnly();
    arguments
        << "-vf"
        << R"(settb=AVTB,metadata=mode=add:key=key:value=1,metadata=mode=print:file=pipe\\:1)";
    arguments += {"-frames:v", "1", "-f", "null", "-"};
    const ProcessResult run = co_await runFfmpeg({.program = ffmpeg, .arguments = arguments});
    static const QRegularExpression firstFrame(R"(^frame:0 +pts:(-?\d+) )");
    const auto frame = firstFrame.match(QString::fromLatin1(run.output));
    if (!run.succeeded())
        co_return std::nullopt;
    co_return frame.hasMatch() ? Duration(frame.captured(1).toLongLong()) : Duration::max();
}

// Where decoding from a seek to `at` really begins, from the film's start: the first key frame
// decoded, never where none follows, nothing where ffmpeg fails. Where a container holds no index
// of key frames (MPEG-TS), a seek can land after the one before `at`, and the frames up to the
// next are lost, or all of them after the last. A copy of the stream begins with the key frame
// with which decoding would, and tells it from the packets alone: decoding even key frames only
// reads on to the next, which lies seconds on.
Task<std::optional<Duration>> decodingStartOf(const QString& ffmpeg, const QString& path,
                                              Duration at)
{
    QStringList arguments{"-copyts", "-start_at_zero", "-noaccurate_seek"};
    arguments << "-ss" << seekText(at) << "-i" << ffmpegLocation(path) << videoOnly();
    arguments += {"-c:v", "copy", "-frames:v", "1", "-f", "framecrc", "-"};
    const ProcessResult run = co_await runFfmpeg({.program = ffmpeg, .arguments = arguments});
    if (!run.succeeded())
        co_return std::nullopt;
    if (const std::optional<std::vector<Duration>> packets = packetTimesOf(run.output, false))
        co_return packets->empty() ? Duration::max() : packets->front();
    co_return co_await decodedStartOf(ffmpeg, path, at);
}

// A seek early enough that decoding begins by `start`: each try reaches twice as far back. Key
// frames lie a few seconds apart; a film that shows none within a minute before `start` has
// none to find, and is decoded from where its seek lands.
Task<Duration> seekBefore(const QString& ffmpeg, const QString& path, Duration start)
{
    constexpr Duration kFarthestReach = 64s;
    Duration seek = start;
    for (Duration back = 1s; seek > Duration{}; back *= 2) {
        const auto begins = co_await decodingStartOf(ffmpeg, path, seek);
        if (!begins || *begins <= start)
            break;
        if (back > kFarthestReach)
            co_return start;
        seek = std::max(Duration{}, start - back);
    }
    co_return seek;
}

// The PPM files that ffmpeg run with `arguments` writes, the first at `from` and each `step` after
// the one before. `onImages`, if given, is told of those written so far as they come.
Task<Result<std::vector<BandSample>>>
imagesOf(const QString& ffmpeg, const QStringList& arguments, Duration from, Duration step,
         const std::function<void(const std::vector<BandSample>&)>& onImages = {})
{
    std::vector<BandSample> samples;
    QByteArray pending;
    const auto cut = [&](const QByteArray& output) {
        pending += output;
        const std::size_t before = samples.size();
        for (qsizetype size = 0; (size = firstImageSize(pending)) > 0 && size <= pending.size();) {
            samples.push_back({from + std::ssize(samples) * step, pending.first(size)});
            pending.remove(0, size);
        }
        if (onImages && samples.size() > before)
            onImages(samples);
    };
    const ProcessResult run =
        co_await runFfmpeg({.program = ffmpeg, .arguments = arguments, .onOutput = cut});
    cut(run.output);
    if (!run.succeeded())
        co_return Err(OcrFailure("无法读取视频画面", run.errorText));
    co_return samples;
}

}  // namespace

Task<std::optional<std::vector<Duration>>> keyFramesOf(const QString& ffmpeg, const QString& path,
                                                       Duration from, Duration to)
{
    QStringList arguments{"-copyts", "-start_at_zero", "-ss", seekText(from)};
    arguments << "-i" << ffmpegLocation(path) << videoOnly();
    arguments += {"-to", seekText(to), "-c:v", "copy", "-f", "framecrc", "-"};
    const ProcessResult run = co_await runFfmpeg({.program = ffmpeg, .arguments = arguments});
    if (!run.succeeded())
        co_return std::nullopt;
    std::optional<std::vector<Duration>> keys = packetTimesOf(run.output, true);
    if (!keys)
        co_return std::nullopt;
    std::ranges::sort(*keys);
    co_return keys;
}

namespace {

// The frames of `spans` at `pass`, sorted by their starts, decoded from the key frame before the
// first of them on, into `framesOf`. The film's frames are taken on one grid of times from the
// first span's start, each span's from the time of the grid nearest its own start, and only the
// frames of the spans are scaled and written. `landsInTime`: a seek to the first span's start is
// known to land where decoding begins by it.
Task<Result<void>> framesOfPass(const QString& ffmpeg, const QString& path,
                                const std::vector<FrameSpan>& spans,
                                const std::vector<std::size_t>& pass, bool landsInTime,
                                std::vector<std::vector<BandSample>>& framesOf)
{
    const Duration frame = Duration(1s) / kFramesPerSecond;
    const Duration from = spans[pass.front()].from;
    const auto firstOf = [&](const FrameSpan& span) {
        return (span.from - from + frame / 2) / frame;
    };
    std::vector<std::int64_t> taken;
    QStringList ranges;
    for (const std::size_t index : pass) {
        const std::int64_t first = firstOf(spans[index]);
        for (std::int64_t at = first; at < first + framesIn(spans[index]); ++at)
            taken.push_back(at);
        ranges
            << QString("between(n\\,%1\\,%2)").arg(first).arg(first + framesIn(spans[index]) - 1);
    }
    std::ranges::sort(taken);
    taken.erase(std::ranges::unique(taken).begin(), taken.end());
    // The frames taken follow each other without gaps in their times, or ffmpeg would repeat
    // frames to fill those gaps.
    const QString filters = QString("%1,fps=%2:start_time=%3,select='%4',setpts=N/%2/TB,%5")
                                .arg(bandCrop())
                                .arg(kFramesPerSecond)
                                .arg(secondsText(from))
                                .arg(ranges.join('+'))
                                .arg(frameImage());
    // The frame shown at the first time may have begun long before it, where the film holds a
    // frame for a while: so decoding starts at a key frame before that time and nothing decoded is
    // left out before `fps`, which keeps the last frame before the first time for it, as a pass
    // that runs on through that time does.
    const Duration seek = landsInTime ? from : co_await seekBefore(ffmpeg, path, from);
    QStringList arguments{"-copyts", "-start_at_zero", "-noaccurate_seek", "-ss", seekText(seek)};
    arguments << "-i" << ffmpegLocation(path);
    arguments << videoOnly() << "-vf" << filters << "-frames:v" << QString::number(taken.size());
    arguments += {"-f", "image2pipe", "-vcodec", "ppm", "pipe:1"};
    Result<std::vector<BandSample>> images = co_await imagesOf(ffmpeg, arguments, from, frame);
    if (!images)
        co_return Err(images.error());
    for (const std::size_t index : pass) {
        const std::int64_t first = firstOf(spans[index]);
        const auto begin = std::ranges::lower_bound(taken, first);
        for (auto at = begin; at != taken.end() && *at < first + framesIn(spans[index]); ++at) {
            const auto image = std::size_t(at - taken.begin());
            if (image >= images->size())
                break;
            framesOf[index].push_back(
                {spans[index].from + (*at - first) * frame, (*images)[image].image});
        }
    }
    co_return {};
}

}  // namespace

Task<StoredPixels> storedPixelsOf(QString ffmpeg, QString path)
{
    // ffmpeg tells these only in its log, so the first frame is made an image as many pixels wide
    // as a thousand times its pixels' aspect and as tall as the frame is wide, which the image's
    // header tells.
    constexpr int kScale = 1000;
    QStringList arguments{"-i", ffmpegLocation(path)};
    arguments << videoOnly() << "-vf"
              << QString("scale='trunc(%1*sar)':'iw',format=gray").arg(kScale);
    arguments += {"-frames:v", "1", "-f", "image2pipe", "-vcodec", "pgm", "pipe:1"};
    const ProcessResult run = co_await runFfmpeg({.program = ffmpeg, .arguments = arguments});
    const int width = widthOf(run.output);
    if (!run.succeeded() || width <= 0)
        co_return {};
    co_return StoredPixels{.width = heightOf(run.output), .aspect = double(width) / kScale};
}

qsizetype firstImageSize(QByteArrayView stream)
{
    const auto header = headerOf(stream);
    return header.capturedLength()
           + header.captured(2).toLongLong() * header.captured(3).toLongLong()
                 * (header.captured(1) == "6" ? kChannels : 1);
}

std::vector<int> brightnessOf(const QByteArray& image)
{
    if (headerOf(image).captured(1) != "6")
        return {};
    const auto pixels = QByteArrayView(image).sliced(headerOf(image).capturedLength());
    std::vector<int> brightness(pixels.size() / kChannels);
    for (std::size_t at = 0; at < brightness.size(); ++at) {
        const auto* rgb = reinterpret_cast<const uchar*>(pixels.data()) + at * kChannels;
        brightness[at] = 77 * rgb[0] + 150 * rgb[1] + 29 * rgb[2];
    }
    return brightness;
}

int widthOf(const QByteArray& image)
{
    return headerOf(image).captured(2).toInt();
}

int heightOf(const QByteArray& image)
{
    return headerOf(image).captured(3).toInt();
}

namespace {

// The filters that make the samples of the steps from `from` on of the band.
QString sampleFilters(Duration from, Duration length)
{
    // Each pixel of the band is the median of its values over the frames around: a burnt-in line
    // holds still, so it keeps its exact pixels wherever it shows in most of them, even across a
    // change of line, while grain is smoothed and the bright specks of a moving picture fall away.
    // The frames are first spaced evenly, so that the window is a span of time whatever the film's
    // rate, and a band wider than the one read is first made as narrow, for the median costs as
    // many pixels as it is given. The median takes the time of the first frame of its window, so
    // the first frame is repeated as often as the window reaches back, and each frame keeps its
    // own time. Decoding starts as far back as the window reaches, so that a sample's median is
    // the same whether the reading starts at it or before it; the frames read only for that are
    // then dropped. Of each step, the rounding of `fps` keeps the last frame before its middle.
    // Which frame fills each tenth of a second must not depend on where decoding starts: a frame
    // can fall just on the edge between two tenths, and its time counted from a seek is rounded
    // one way or the other as the seek falls. So the frames keep their times from the film's
    // start, which are the same from any seek, and decoding starts at a key frame before the
    // first frame needed, wherever the container's seek lands.
    // The channels are made with the matrix of standard-definition video whatever the film's, so
    // that their luma is the film's own to a level.
    return QString(
               "fps=%1,scale='min(iw,%5)':-2:flags=%6,"
               "tpad=start=%2:start_mode=clone,tmedian=radius=%2:enable='%7',setpts=PTS-%3/TB,"
               "fps=1000/%4:start_time=0,scale=%5:-2:in_color_matrix=bt601:flags=%6,format=rgb24")
        .arg(kMedianFramesPerSecond)
        .arg(kMedianRadius)
        .arg(secondsText(from))
        .arg(wholeMilliseconds(kSampleStep))
        .arg(kBandWidth)
        .arg("bicubic+accurate_rnd+full_chroma_int")
        .arg(medianTimes(from, length));
}

// The arguments of ffmpeg that write the samples of `count` steps from `from` on, decoding from a
// seek to `seek`.
QStringList bandArguments(const QString& path, Duration from, int count, Duration length,
                          Duration seek)
{
    QStringList arguments{"-copyts", "-start_at_zero", "-ss", seekText(seek)};
    arguments << "-i" << ffmpegLocation(path);
    arguments << videoOnly() << "-vf" << bandCrop() + "," + sampleFilters(from, length)
              << "-frames:v" << QString::number(count);
    arguments += {"-f", "image2pipe", "-vcodec", "ppm", "pipe:1"};
    return arguments;
}

// How many frames of closer looks a pass of `count` steps writes: to half a step after the last.
std::int64_t lookFramesOf(std::int64_t count)
{
    return (count * kSampleStep + kSampleStep / 2) * kFramesPerSecond / Duration(1s) + 1;
}

// The filters that keep a frame of the band as the film decodes it, for `framesAsLooksTakeThem`.
QString decodedImage()
{
    return "format=yuv420p";
}

// The same arguments, that also write to `frames` each frame of the band from `from` on for
// `count` steps and half a step after them, as a pass of `sampleFrames` from there would: each
// the frame the film shows at its time, scaled alike, or `asDecoded`, as the film decodes it.
QStringList bandArguments(const QString& path, Duration from, int count, Duration length,
                          Duration seek, const QString& frames, bool asDecoded)
{
    QStringList arguments{"-y", "-copyts", "-start_at_zero", "-ss", seekText(seek)};
    arguments << "-i" << ffmpegLocation(path);
    arguments << "-filter_complex"
              << QString("[0:V:0]%1,split[band][frame];[band]%2[samples];"
                         "[frame]fps=%3:start_time=%4,%5[frames]")
                     .arg(bandCrop(), sampleFilters(from, length))
                     .arg(kFramesPerSecond)
                     .arg(secondsText(from), asDecoded ? decodedImage() : frameImage());
    arguments << "-map" << "[samples]" << "-frames:v" << QString::number(count);
    arguments += {"-f", "image2pipe", "-vcodec", "ppm", "pipe:1"};
    arguments << "-map" << "[frames]" << "-frames:v" << QString::number(lookFramesOf(count));
    arguments += {"-f", "image2pipe", "-vcodec", asDecoded ? "pgmyuv" : "ppm", frames};
    return arguments;
}

}  // namespace

Duration firstFrameNeededFor(Duration from)
{
    return from - std::min(from, kMedianReach);
}

Task<Result<std::vector<BandSample>>> sampleBands(QString ffmpeg, QString path, Duration from,
                                                  int count, Duration length)
{
    const Duration seek = co_await seekBefore(ffmpeg, path, firstFrameNeededFor(from));
    co_return co_await imagesOf(ffmpeg, bandArguments(path, from, count, length, seek), from,
                                kSampleStep);
}

Task<> sampleBandsInRuns(QString ffmpeg, QString path, std::vector<SampleRun> runs, Duration length,
                         std::shared_ptr<KeptFrames> keep)
{
    // A pass stopped before its end keeps nothing, nor do those beside it, and the looks wait no
    // longer for them.
    struct Ending {
        std::shared_ptr<KeptFrames> keep;
        bool finished = false;
        ~Ending()
        {
            if (!keep || finished || keep->ended.isDone())
                return;
            keep->dropAll();
            keep->ended.resolve();
        }
    } ending{keep};
    if (runs.empty())
        co_return;
    const Duration from = runs.front().from;
    std::int64_t count = 0;
    for (const SampleRun& run : runs)
        count = std::max<std::int64_t>(count, (run.from - from) / kSampleStep + run.count);
    // Each run is answered once the samples reach its end, or the video ended before.
    const auto answer = [&](const std::vector<BandSample>& samples, bool ended) {
        const auto written = std::ssize(samples);
        for (const SampleRun& run : runs) {
            const std::int64_t first = (run.from - from) / kSampleStep;
            const std::int64_t end = first + run.count;
            if (run.samples.isDone() || (!ended && written < end))
                continue;
            run.samples.resolve(std::vector<BandSample>(samples.begin() + std::min(first, written),
                                                        samples.begin() + std::min(end, written)));
        }
    };
    const Duration seek = co_await seekBefore(ffmpeg, path, firstFrameNeededFor(from));
    std::optional<FramesFromPipe> frames;
    if (keep && from % kFrame == Duration{})
        frames.emplace();
    FrameChoice choice(from, seek);
    std::deque<std::pair<std::int64_t, QByteArray>> undecided;
    std::int64_t framesWritten = 0;
    // Frames are kept as soon as the samples tell whether a look may take them.
    const auto choose = [&](bool ended) {
        auto [first, taken] = frames->take();
        for (QByteArray& frame : taken)
            undecided.emplace_back(first++, std::move(frame));
        framesWritten = first;
        while (!undecided.empty()) {
            const auto [number, frame] = undecided.front();
            const std::optional<bool> wanted = choice.isWanted(number, ended);
            if (!wanted)
                break;
            if (*wanted)
                keep->keep(from / kFrame + number, frame);
            undecided.pop_front();
        }
    };
    const bool keeps = frames && frames->isOpen();
    const QStringList arguments =
        keeps ? bandArguments(path, from, int(count), length, seek, frames->path(), keep->asDecoded)
              : bandArguments(path, from, int(count), length, seek);
    const Result<std::vector<BandSample>> samples =
        co_await imagesOf(ffmpeg, arguments, from, kSampleStep, [&](const auto& written) {
            if (keeps) {
                choice.noteSamples(written);
                choose(false);
            }
            answer(written, false);
        });
    if (keeps) {
        frames->close();
        if (samples)
            choice.noteSamples(*samples);
        choose(true);
        // The last frames that ffmpeg writes where the film ends before them fill the time up to
        // its end, and need not be those that decoding them alone writes.
        if (!samples || framesWritten < lookFramesOf(count)) {
            const std::int64_t trusted =
                samples ? from / kFrame + framesWritten - kFramesPerSecond / 2 : from / kFrame;
            keep->drop(trusted, from / kFrame + lookFramesOf(count));
        }
    }
    if (!samples) {
        for (const SampleRun& run : runs)
            run.samples.resolve(Result<std::vector<BandSample>>(Err(samples.error())));
    } else {
        answer(*samples, true);
    }
    // The looks wait for the last pass, and then for the writes of the file, so that they never
    // take a frame as kept that the file failed to take.
    if (keep && --keep->passes == 0) {
        co_await keep->forgetUnwritten();
        keep->ended.resolve();
    }
    ending.finished = true;
}

Task<bool> keepsFramesAsDecoded(QString ffmpeg, QString path)
{
    // The noise filter works in the decoder's own pixel format, its range and depth kept.
    const QString varied = bandCrop() + ",noise=alls=100:all_seed=1";
    QStringList arguments{"-i", ffmpegLocation(path)};
    arguments << videoOnly() << "-frames:v" << "1" << "-vf";
    const QStringList decoded =
        arguments
        + QStringList{
            varied + "," + decodedImage(), "-f", "image2pipe", "-vcodec", "pgmyuv", "pipe:1"};
    const Result<std::vector<BandSample>> planes = co_await imagesOf(ffmpeg, decoded, {}, kFrame);
    if (!planes || planes->size() != 1 || widthOf(planes->front().image) > kBandWidth)
        co_return false;
    const QStringList rgb =
        arguments
        + QStringList{varied + "," + frameImage(), "-f", "image2pipe", "-vcodec", "ppm", "pipe:1"};
    const Result<std::vector<BandSample>> straight = co_await imagesOf(ffmpeg, rgb, {}, kFrame);
    if (!straight || straight->size() != 1)
        co_return false;
    const auto made = co_await framesAsLooksTakeThem(ffmpeg, {*planes});
    co_return made && made->front().front().image == straight->front().image;
}

Task<Result<std::vector<std::vector<BandSample>>>>
framesAsLooksTakeThem(QString ffmpeg, std::vector<std::vector<BandSample>> kept)
{
    const auto isDecoded = [](const BandSample& frame) { return frame.image.startsWith("P5\n"); };
    std::vector<QByteArray> planes;
    for (const std::vector<BandSample>& frames : kept) {
        for (const BandSample& frame : frames) {
            if (isDecoded(frame))
                planes.push_back(frame.image);
        }
    }
    if (planes.empty())
        co_return kept;
    const QTemporaryDir folder;
    if (!folder.isValid())
        co_return Err(OcrFailure("无法读取视频画面"));
    // Written on a worker: the frames of a dozen looks hold some tens of megabytes.
    const QString file = folder.filePath("frames");
    const bool written = co_await runOnWorker([file, planes] {
        QFile out(file);
        return out.open(QIODevice::WriteOnly)
               && std::ranges::all_of(planes, [&](const QByteArray& image) {
                      return out.write(image) == image.size();
                  });
    });
    if (!written)
        co_return Err(OcrFailure("无法读取视频画面"));
    QStringList arguments{"-f", "image2pipe", "-vcodec", "pgmyuv", "-i", ffmpegLocation(file)};
    arguments += {"-vf", frameImage(), "-fps_mode", "passthrough"};
    arguments += {"-f", "image2pipe", "-vcodec", "ppm", "pipe:1"};
    const Result<std::vector<BandSample>> made = co_await imagesOf(ffmpeg, arguments, {}, kFrame);
    if (!made)
        co_return Err(made.error());
    if (made->size() != planes.size())
        co_return Err(OcrFailure("无法读取视频画面"));
    std::size_t next = 0;
    for (std::vector<BandSample>& frames : kept) {
        for (BandSample& frame : frames) {
            if (isDecoded(frame))
                frame.image = (*made)[next++].image;
        }
    }
    co_return kept;
}

Task<Result<std::vector<std::vector<BandSample>>>> sampleFrames(QString ffmpeg, QString path,
                                                                std::vector<FrameSpan> spans)
{
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, {}, [&](std::size_t index) { return spans[index].from; });
    // A span is decoded on from the one before unless a key frame lies between them: decoding
    // from that key frame costs less than decoding on to it, and from any earlier one more.
    const std::optional<std::vector<Duration>> keys =
        order.empty() ? std::nullopt
                      : co_await keyFramesOf(ffmpeg, path, spans[order.front()].from,
                                             spans[order.back()].from);
    const auto isKeyFrameBetween = [&](Duration after, Duration upTo) {
        if (!keys)
            return true;
        const auto next = std::ranges::upper_bound(*keys, after);
        return next != keys->end() && *next <= upTo;
    };
    // The key frames were listed from where a seek to the first span lands, which tells where its
    // decoding begins without asking ffmpeg again. A seek to a later one may land elsewhere in a
    // film without an index of key frames (MPEG-TS), and is asked about.
    const bool firstLandsInTime =
        keys && !keys->empty() && keys->front() <= spans[order.front()].from;
    std::vector<std::vector<std::size_t>> passes;
    Duration reached = Duration::min();
    for (const std::size_t index : order) {
        if (passes.empty() || isKeyFrameBetween(reached, spans[index].from))
            passes.emplace_back();
        passes.back().push_back(index);
        reached = std::max(reached, spans[index].to);
    }
    std::vector<Task<Result<void>>> decodes;
    std::vector<std::vector<BandSample>> framesOf(spans.size());
    for (const std::vector<std::size_t>& pass : passes) {
        decodes.push_back(framesOfPass(ffmpeg, path, spans, pass,
                                       firstLandsInTime && pass.front() == order.front(),
                                       framesOf));
    }
    for (const Result<void>& decoded : co_await whenAll(std::move(decodes))) {
        if (!decoded)
            co_return Err(decoded.error());
    }
    co_return framesOf;
}

bool looksUnchanged(const BandSample& before, const BandSample& after)
{
    return before.image.size() == after.image.size()
           && looksUnchanged(brightnessOf(before.image), brightnessOf(after.image));
}

bool looksUnchanged(const std::vector<int>& a, const std::vector<int>& b)
{
    constexpr int kClearDifference = 64 * 256;
    constexpr int kStrayPixels = 20;
    if (a.size() != b.size())
        return false;
    const auto differs = [](int x, int y) { return int{std::abs(x - y) > kClearDifference}; };
    return std::inner_product(a.begin(), a.end(), b.begin(), 0, std::plus(), differs)
           <= kStrayPixels;
}

}  // namespace vl
