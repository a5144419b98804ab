/*
 * Plans the decoding of a film's parts from its length, file size and key frames, and leaves the
 * running of ffmpeg to the helpers it calls. The functions share no state. The step count of a
 * batch underlies both the sampling of a batch and the test whether first batches meet, on which
 * the grouping into passes rests.
 */
#include "vl_ocr/film_decoding.h"

#include "vl_media/ffmpeg/ffmpeg_run.h"

#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstdint>

namespace vl {

std::size_t lanesFor(qsizetype languages)
{
    // With 8 threads and two languages, (8 + 1) / 2 gives 4, and 4 / 1.25 = 3.2 rounds to 3 lanes.
    const int threads = std::max(1, (QThread::idealThreadCount() + 1) / 2);
    const double coresOfALane = 1 + 0.25 * double(std::max<qsizetype>(0, languages - 1));
    return std::size_t(std::max(1L, std::lround(threads / coresOfALane)));
}

int stepsOfBatch(const FilmPart& part, Duration from)
{
    return part.isLast
               ? kStepsPerBatch
               : int(std::min<std::int64_t>(kStepsPerBatch, (part.to - from) / kSampleStep));
}

bool firstBatchesFollow(const std::vector<FilmPart>& parts, std::size_t count)
{
    // The last of the `count` parts is told by its address, so the lambda must take parts by
    // reference. `count` may be 0, but not more than the parts there are.
    return std::all_of(
        parts.begin(), parts.begin() + std::ptrdiff_t(count), [&](const FilmPart& part) {
            return &part == &parts[count - 1]
                   || part.from + stepsOfBatch(part, part.from) * kSampleStep >= part.to;
        });
}

std::vector<std::vector<std::size_t>>
passesOfFirstBatches(const std::vector<FilmPart>& parts, std::size_t count,
                     const std::optional<std::vector<Duration>>& keys)
{
    const bool joins = keys && count > 0 && firstBatchesFollow(parts, count);
    // Needs `keys` known and in ascending order. A key frame at `after` does not count, one at
    // `upTo` does: with frames needed from 0 s, 60 s and 120 s and keys at 0 s, 60 s and 130 s,
    // the passes are {0} and {1, 2}.
    const auto isKeyFrameBetween = [&](Duration after, Duration upTo) {
        const auto next = std::ranges::upper_bound(*keys, after);
        return next != keys->end() && *next <= upTo;
    };
    std::vector<std::vector<std::size_t>> passes;
    for (std::size_t index = 0; index < count; ++index) {
        // The order of these tests matters: the first keeps `index - 1` in range, the second keeps
        // unknown `keys` from being read.
        if (passes.empty() || !joins
            || isKeyFrameBetween(firstFrameNeededFor(parts[index - 1].from),
                                 firstFrameNeededFor(parts[index].from)))
            passes.emplace_back();
        passes.back().push_back(index);
    }
    return passes;
}

Task<bool> isDecodingDear(QString ffmpeg, QString path, Duration duration)
{
    constexpr qint64 kDearBitsPerSecond = 16'000'000;
    const QFileInfo file(path);
    // A duration under a second must be ruled out first, as it would divide by zero. The rate is
    // that of the whole file, sound included: an hour reaches the bound at 7.2 GB.
    if (!file.isFile() || duration < 1s || file.size() * 8 / (duration / 1s) < kDearBitsPerSecond)
        co_return false;
    // Each filter takes its own coding alone.
    for (const char* filter : {"h264_mp4toannexb", "hevc_mp4toannexb"}) {
        QStringList arguments{"-i", ffmpegLocation(path)};
        arguments << videoOnly();
        // One packet is copied, not decoded, so success tells the coding cheaply.
        arguments += {"-c:v", "copy", "-bsf:v", filter, "-frames:v", "1", "-f", "null", "-"};
        if ((co_await runFfmpeg({.program = ffmpeg, .arguments = arguments})).succeeded())
            co_return true;
    }
    // Of another coding, where every part's pass would begin at the film's first key frame, as in
    // AV1 of a realtime encoder, which sets one every few minutes.
    const std::vector<FilmPart> parts = partsOf(duration);
    if (parts.size() < 2)
        co_return false;
    const std::optional<std::vector<Duration>> keys =
        co_await keyFramesOf(ffmpeg, path, parts.front().from, parts.back().from);
    if (!keys)
        co_return false;
    // An empty list of keys also counts as dear.
    co_return std::ranges::all_of(*keys, [&](Duration key) { return key <= parts.front().from; });
}

bool keepsFramesOfLooks(const QString& path, Duration duration)
{
    constexpr qint64 kBitsPerSecond = 64'000'000;
    const QFileInfo file(path);
    return file.isFile() && duration >= 1s && file.size() * 8 / (duration / 1s) >= kBitsPerSecond;
}

Task<Result<std::vector<BandSample>>> batchOf(const QString& ffmpeg, const QString& path,
                                              Duration duration, const FilmPart& part,
                                              Duration from)
{
    // Steps lie between samples, so n of them take n + 1 samples.
    return sampleBands(ffmpeg, path, from, stepsOfBatch(part, from) + 1, duration);
}

}  // namespace vl
