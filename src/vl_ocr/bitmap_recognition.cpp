/*
 * Walks a PGS track, has the OCR bridge read each picture and makes cues of the readings. The walk
 * runs as one job on the worker, while the coroutine that started it wakes at intervals to report
 * how far it has come. The two share an atomic position; cues or failure come back through the
 * awaited job.
 */
#include "vl_async/waiting.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/cue_recognition.h"
#include "vl_ocr/subtitle_reading.h"
#include "vl_subtitle_core/container_byte_source.h"
#include "vl_subtitle_core/pgs_subtitle.h"

#include <atomic>
#include <memory>

// Reading a bitmap subtitle track picture by picture, on the worker's thread.
namespace vl {
namespace {

constexpr Duration kProgressInterval = 200ms;

struct BitmapWalk {
    QString path;
    Duration duration;
    QStringList languages;
    EmbeddedSubtitleInfo track;
    std::optional<int> limit;
    CancelCheck cancelled;
    // Behind a pointer, so that copies of the walk write to the same position that the waiting
    // coroutine reads.
    std::shared_ptr<std::atomic<Duration>> position = std::make_shared<std::atomic<Duration>>();

    Result<std::vector<Cue>> operator()(const OcrBridgeClient& bridge) const
    {
        std::vector<OcrReading> readings;
        std::optional<Failure> failure;
        const auto hasEnough = [&] { return limit && std::ssize(readings) >= *limit; };
        const auto isOver = [&] { return failure || hasEnough() || cancelled(); };
        const auto read = [&](const PgsBitmapFrame& frame) {
            // A picture handed over after the end is dropped: a later success would otherwise
            // overwrite `failure`, and the readings could exceed `limit`.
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
        // An error of the walk no longer counts once the limit is met: with a limit of 5 and five
        // readings, their cues are returned.
        if (!walked && !hasEnough())
            return Err(walked.error());
        return cuesOf(readings);
    }
};

}  // namespace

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
