// A film read in parts side by side: each part read through once, on a worker and engines of its
// own, then its blanks near the edges and its closer looks taken, as one reading of the whole
// film would take them.
#pragma once

#include "vl_async/scope.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/closer_looks.h"
#include "vl_ocr/cue_recognition.h"
#include "vl_ocr/faint_lines.h"
#include "vl_ocr/film_decoding.h"
#include "vl_ocr/film_parts.h"
#include "vl_ocr/moving_print.h"
#include "vl_ocr/reading_progress.h"
#include "vl_ocr/sample_reader.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vl {

// An interval of samples read, not yet taken.
struct HeldInterval {
    std::vector<BandSample> samples;
    QStringList texts;
    QList<bool> isRead;
    bool isFirstTaken;  // with the interval before
    bool ends;          // the part
};

// A sample as a part took it, with its text then, before closer looks.
using TakenSample = std::pair<BandSample, QString>;

// The samples on either side of an edge between parts that tell which line those beside the edge
// show faintly: a part tells that of its first samples without the samples before them, and that
// of its last without those after.
constexpr std::size_t kTakenBesideAnEdge = 2 * FaintLines::kReach;

// A part read through once: the readings of its samples, its last one included, where its lines
// showed, and the intervals of blanks near its edges whose samples between were not read, for a
// line within reach of them may show in the part beside it; and the worker and reader that read
// it, which read those blanks and take its closer looks.
struct PartPass {
    FilmPart part;
    std::size_t index = 0;  // of the part among the film's
    std::vector<OcrReading> readings;
    std::vector<Duration> lineStarts;  // of the intervals that held a line
    std::vector<HeldInterval> blanksNearEdges;
    std::size_t blanksTaken = 0;     // of those, the first ones read or passed over
    std::vector<TakenSample> first;  // the first samples taken
    std::deque<TakenSample> last;    // the last ones, that with which the next part begins too
    OcrWorker* worker = nullptr;
    std::shared_ptr<OcrWorker> own;  // none where the part is read on the film's worker
    std::shared_ptr<SampleReader> reader;

    // The samples whose lines were placed, in the order of time.
    std::vector<PlacedSample> placed() const;
};

using DecodedFrames = Result<std::vector<std::vector<BandSample>>>;

// The frames that the closer looks at `readings` decode: from the middle of the sample before each
// to the middle of the one after.
std::vector<FrameSpan> spansOf(const std::vector<OcrReading>& readings,
                               const std::vector<CloserLook>& looks);

// Takes the closer looks at `readings` that `looks` call for, on `worker` with the engines of
// `reader`, in `decoded`, the frames of each look's span, in turn, and tells `looked` of each.
// Each job shares `reader`, which stopping the reading may destroy while it runs.
Task<Result<void>> lookCloser(OcrWorker& worker, std::shared_ptr<SampleReader> reader,
                              std::vector<OcrReading>& readings, std::vector<CloserLook> looks,
                              DecodedFrames decoded, CancelCheck cancelled,
                              std::function<void()> looked);

// The parts of one film being read. The first failure of a part stops the others.
class FilmReading {
public:
    FilmReading(QString ffmpeg, const RecognitionRequest& request)
        : ffmpeg_(std::move(ffmpeg)), request_(request), progress_(request.duration)
    {
        if (request.decodedAhead) {
            for (auto& [part, batch] : std::exchange(request.decodedAhead->firstBatches, {}))
                ahead_.emplace(part, std::move(batch.samples));
            kept_ = request.decodedAhead->kept;
        }
    }

    // `part` read through once, on `worker`.
    Task<Result<PartPass>> readThrough(OcrWorker& worker, FilmPart part, std::size_t partIndex);

    // Reads between those blanks near the edges of a part read through that lie within reach of
    // one of `lineStarts`, the intervals of the whole film that held a line, as one reading of the
    // whole film would have read them.
    Task<Result<void>> readBlanksNearLines(PartPass& pass, std::span<const Duration> lineStarts);

    // Reads between the blanks of `pass` near its edge, and takes what they read.
    Task<Result<void>> readBlanks(PartPass& pass, HeldInterval& blanks);

    // The closer looks within a part read through, with `moving` taken out of its readings
    // before them, lest they look between it and a line, and again from what they found.
    Task<Result<void>> lookCloserWithin(PartPass& pass, std::span<const MovingLine> moving);

    // Begins decoding the first batch of `part` while the parts before it are read, for a lane that
    // takes it would else wait for the decoding from the key frame before it.
    void decodeAhead(const FilmPart& part, std::size_t partIndex)
    {
        if (!ahead_.contains(partIndex))
            ahead_.emplace(partIndex, decodingAhead_.start(batchOf(part, part.from)));
    }

    // Begins decoding the frames of `spans`, those of closer looks likely to be taken, while
    // other work goes on: the frames of a look are decoded from the key frame before it, which
    // over a film with key frames seconds apart takes ffmpeg longer than the engines take to read
    // them, and the lanes would wait. Only as many frames as a few looks hold are kept ahead, but
    // those of `across`, the few looks across the edges between parts, are decoded all. Both are
    // decoded together, so that a key frame's frames are decoded once for all the looks after it.
    void decodeFramesAhead(const std::vector<FrameSpan>& spans,
                           const std::vector<FrameSpan>& across = {});

    // The frames of `spans`, those decoded ahead taken from there, the others decoded now.
    Task<DecodedFrames> framesOf(std::vector<FrameSpan> spans);

    // Frames of closer looks decoded ahead at most, about as many as a dozen looks hold: each is a
    // band of some hundreds of kilobytes.
    static constexpr std::int64_t kMostFramesAhead = 300;

    // The start of the last interval of which part `index` has told whether it held a line, as
    // it tells them in their order while it reads; none before the first.
    std::optional<Duration> toldUpTo(std::size_t index) const
    {
        return index < told_.size() ? told_[index].upTo : std::nullopt;
    }

    // The intervals that part `index` has told so far held a line.
    std::span<const Duration> lineStartsToldBy(std::size_t index) const
    {
        return index < told_.size() ? std::span<const Duration>(told_[index].lineStarts)
                                    : std::span<const Duration>();
    }

    // Resolved once part `index` tells of another interval, or ends.
    Future<> nextToldBy(std::size_t index) { return toldOf(index).next.future(); }

    // The closer looks that part `index` takes, or those across the edges between parts where
    // `index` is beyond them, and each one taken: the reading's progress.
    void noteLooks(std::size_t index, std::size_t looks)
    {
        request_.onPosition(progress_.willLook(index, looks));
    }
    void noteLooked() { request_.onPosition(progress_.looked()); }

    // Wakes whoever waits for part `index` to tell more, as it ended.
    void noteEnded(std::size_t index) { std::exchange(toldOf(index).next, Promise<>()).resolve(); }

    std::optional<Failure> failure;

private:
    using SpanKey = std::pair<Duration, Duration>;
    struct FramesAhead {
        Future<DecodedFrames> decoding;
        std::size_t index;  // of the span among those decoded together
    };

    Task<Result<std::vector<BandSample>>> batchOf(const FilmPart& part, Duration from) const
    {
        return vl::batchOf(ffmpeg_, request_.path, request_.duration, part, from);
    }

    // The first batch of `part`, begun ahead where it was.
    Future<Result<std::vector<BandSample>>> firstBatchOf(const FilmPart& part,
                                                         std::size_t partIndex)
    {
        decodeAhead(part, partIndex);
        auto batch = std::move(ahead_.at(partIndex));
        ahead_.erase(partIndex);
        return batch;
    }

    CancelCheck cancelCheckOf(const OcrWorker& worker) const
    {
        return [stopped = worker.cancelCheck(), failed = failed_.get_token()] {
            return stopped() || failed.stop_requested();
        };
    }

    void fail(const Failure& error)
    {
        if (!failure)
            failure = error;
        failed_.request_stop();
    }

    // What part `index` tells of the interval that begins at `start`: whether it held a line.
    void noteTold(std::size_t index, Duration start, bool holdsLine)
    {
        Told& told = toldOf(index);
        told.upTo = start;
        if (holdsLine)
            told.lineStarts.push_back(start);
        std::exchange(told.next, Promise<>()).resolve();
    }

    // What a part has told of its intervals so far, as it reads them.
    struct Told {
        std::optional<Duration> upTo;  // the start of the last interval told of
        std::vector<Duration> lineStarts;
        Promise<> next;
    };

    Told& toldOf(std::size_t index)
    {
        if (told_.size() <= index)
            told_.resize(index + 1);
        return told_[index];
    }

    // The changes from one line to another that a part's readings show so far across samples
    // that read nothing, where closer looks are called for: counted as they come.
    struct LineChanges {
        std::size_t counted = 0;              // readings
        std::optional<std::size_t> lastSure;  // the last that read a line
        std::size_t changes = 0;
    };

    // How far part `index` has read, from its start, and its `readings` so far.
    void noteRead(std::size_t index, Duration length, const std::vector<OcrReading>& readings);

    QString ffmpeg_;
    const RecognitionRequest& request_;
    std::stop_source failed_;
    ReadingProgress progress_;
    std::vector<LineChanges> changes_;  // of each part
    std::vector<Told> told_;            // of each part
    std::map<std::size_t, Future<Result<std::vector<BandSample>>>> ahead_;
    std::map<SpanKey, FramesAhead> framesAhead_;
    std::int64_t framesKeptAhead_ = 0;
    std::shared_ptr<const KeptFrames> kept_;  // by the passes of the parts' first batches, if any
    Scope decodingAhead_;
};

}  // namespace vl
