#include "vl_ocr/cue_recognition.h"

#include "vl_async/waiting.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/sample_grid.h"
#include "vl_ocr/sample_memory.h"
#include "vl_ocr/subtitle_reading.h"
#include "vl_subtitle_core/pgs_subtitle.h"

#include <atomic>

namespace vl {
namespace {

// ffmpeg decodes one batch while the one before is read, which bounds the memory. A batch ends
// with the sample with which the next begins, so that the reading can look between them.
constexpr int kIntervalsPerBatch = 30;
constexpr int kStepsPerBatch = kIntervalsPerBatch * kStepsPerInterval;
constexpr Duration kBatchLength = kIntervalsPerBatch * kSampleInterval;
constexpr Duration kProgressInterval = 200ms;

// Reads one sample after another, and spares the engine those that look like one read lately.
class SampleReader {
public:
    explicit SampleReader(QStringList languages) : languages_(std::move(languages)) {}

    Result<QString> read(const OcrBridgeClient& bridge, const BandSample& sample)
    {
        const auto hash = bridge.hashBand(sample.image, 0);
        if (!hash)
            return Err(hash.error());
        const std::optional<QString> recalled = memory_.recall(*hash, sample);
        Result<QString> text = recalled ? *recalled : readBand(bridge, sample.image, 0, languages_);
        if (text)
            memory_.remember(*hash, sample, *text);
        return text;
    }

private:
    QStringList languages_;
    SampleMemory memory_;
};

struct BitmapWalk {
    QString path;
    Duration duration;
    QStringList languages;
    EmbeddedSubtitleInfo track;
    std::optional<int> limit;
    CancelCheck cancelled;
    std::shared_ptr<std::atomic<Duration>> position = std::make_shared<std::atomic<Duration>>();

    Result<std::vector<Cue>> operator()(const OcrBridgeClient& bridge) const
    {
        std::vector<OcrReading> readings;
        std::optional<Failure> failure;
        const auto hasEnough = [&] { return limit && std::ssize(readings) >= *limit; };
        const auto isOver = [&] { return failure || hasEnough() || cancelled(); };
        const auto read = [&](const PgsBitmapFrame& frame) {
            if (isOver())
                return;
            const auto text = readBitmap(bridge, frame, languages);
            failure = failureOrNull(text);

            readings.push_back({frame.start, frame.end, text.value_or(QString())});
            *position = frame.end;
        };
        MediaFileByteSource source(path);
        const auto walked = PgsSubtitleExtractor::walk(source, isOver, duration, read, track);
        if (failure)
            return Err(*failure);
        if (!walked && !hasEnough())
            return Err(walked.error());
        return cuesOf(readings);
    }
};

}  // namespace

Task<Result<std::vector<Cue>>> recognizeFrames(OcrWorker* worker, RecognitionRequest request)
{
    const std::optional<QString> ffmpeg = co_await FfmpegLocator().locate();
    if (!ffmpeg)
        co_return Err(OcrFailure("没有找到 ffmpeg，无法从画面抽帧"));

    Scope decoding;
    const auto decode = [&](Duration from) {
        return decoding.start(sampleBands(*ffmpeg, request.path, from, kStepsPerBatch + 1));
    };
    const auto reader = std::make_shared<SampleReader>(request.languages);
    std::vector<OcrReading> readings;
    std::optional<QString> carried;  // the text of the sample with which a batch begins
    auto batch = decode(0s);
    for (Duration from = 0s; from < request.duration; from += kBatchLength) {
        const auto samples = co_await batch;
        if (!samples)
            co_return Err(samples.error());
        const std::ptrdiff_t size = std::ssize(*samples);
        const bool isLast = from + kBatchLength >= request.duration || size <= kStepsPerBatch;
        if (!isLast)
            batch = decode(from + kBatchLength);
        // One interval at a time, which it shares with the next one.
        for (std::ptrdiff_t first = 0; first < size; first += kStepsPerInterval) {
            const std::ptrdiff_t last =
                std::min<std::ptrdiff_t>(first + kStepsPerInterval, size - 1);
            std::vector<BandSample> interval(samples->begin() + first, samples->begin() + last + 1);
            const auto texts = co_await worker->run(
                [reader, interval, carried, cancelled = worker->cancelCheck()](const auto& bridge) {
                    return readSampleGrid(int(interval.size()), kStepsPerInterval,
                                          [&](int index) -> Result<QString> {
                                              if (index == 0 && carried)
                                                  return *carried;
                                              if (cancelled())
                                                  return Err(CancelledFailure("字幕识别已取消"));
                                              return reader->read(bridge, interval[index]);
                                          });
                });
            if (!texts)
                co_return Err(texts.error());
            const bool ends = isLast && last == size - 1;
            for (qsizetype index = 0; index < texts->size() - (ends ? 0 : 1); ++index) {
                const Duration start = interval[index].start;
                readings.push_back({start, start + kSampleStep, (*texts)[index]});
            }
            carried = texts->back();
            request.onPosition(std::min(interval.back().start, request.duration));
            if (last == size - 1)
                break;
        }
    }
    request.onPosition(request.duration);
    co_return co_await runOnWorker(
        [readings = std::move(readings)] { return cuesOf(mergeReadings(readings)); });
}

Task<Result<std::vector<Cue>>> recognizeBitmaps(OcrWorker* worker, RecognitionRequest request,
                                                EmbeddedSubtitleInfo track,
                                                std::optional<int> limit)
{
    const BitmapWalk walk{request.path, request.duration,     request.languages, track,
                          limit,        worker->cancelCheck()};
    const auto walking = worker->run(walk);
    while (!co_await waitAtMost(walking, kProgressInterval)) {
        if (request.onPosition)
            request.onPosition(*walk.position);
    }
    co_return co_await walking;
}

}  // namespace vl
