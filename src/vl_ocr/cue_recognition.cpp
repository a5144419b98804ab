#include "vl_ocr/cue_recognition.h"

#include "vl_async/scope.h"
#include "vl_async/waiting.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/closer_looks.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/cue_texts.h"
#include "vl_ocr/faint_lines.h"
#include "vl_ocr/film_decoding.h"
#include "vl_ocr/film_parts.h"
#include "vl_ocr/language_lanes.h"
#include "vl_ocr/moving_print.h"
#include "vl_ocr/sample_grid.h"
#include "vl_ocr/sample_reader.h"
#include "vl_ocr/subtitle_reading.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <span>
#include <utility>

namespace vl {

const FilmDecodedAhead::Batch* FilmDecodedAhead::batchHolding(Duration time) const
{
    for (const auto& [part, batch] : firstBatches) {
        if (time >= batch.from && time < batch.from + batch.steps * kSampleStep)
            return &batch;
    }
    return nullptr;
}

namespace {

// An interval of samples read, not yet taken.
struct HeldInterval {
    std::vector<BandSample> samples;
    QStringList texts;
    QList<bool> isRead;
    bool isFirstTaken;  // with the interval before
    bool ends;          // the part
};

bool holdsALine(const QStringList& texts)
{
    return std::ranges::any_of(texts, [](const QString& text) { return !text.isEmpty(); });
}

// Whether `held` read nothing and left samples between its every-interval ones unread.
bool isUnreadBlank(const HeldInterval& held)
{
    return !holdsALine(held.texts) && held.isRead.contains(false);
}

// Reads the samples of a held interval of blanks between its every-interval ones. The job keeps
// its own samples and texts: stopping the reading destroys `held` while the job may still run.
Task<Result<void>> readBetween(OcrWorker& worker, std::shared_ptr<SampleReader> reader,
                               HeldInterval& held, CancelCheck cancelled)
{
    auto read = co_await worker.run(
        [reader, samples = held.samples, texts = held.texts, cancelled](const auto& bridge) {
            const auto count = int(samples.size());
            return readSampleGrid(count, kStepsPerInterval, [&](int index) -> Result<QString> {
                if (index % kStepsPerInterval == 0 || index == count - 1)
                    return texts[index];
                if (cancelled())
                    return Err(CancelledFailure("字幕识别已取消"));
                return reader->read(bridge, samples, std::size_t(index));
            });
        });
    if (!read)
        co_return Err(read.error());
    held.texts = std::move(read->texts);
    held.isRead = std::move(read->isRead);
    co_return {};
}

// Looks again at a held interval's samples between two different lines, and takes them.
Task<Result<void>> settle(OcrWorker& worker, std::shared_ptr<SampleReader> reader,
                          HeldInterval held, CancelCheck cancelled,
                          std::function<void(const BandSample&, const QString&, bool)> take)
{
    // Shared with the job, which may still run when stopping the reading destroys this frame.
    const auto shared = std::make_shared<HeldInterval>(std::move(held));
    Result<void> looked = co_await worker.run([reader, shared, cancelled](const auto& bridge) {
        return reader->lookAgain(bridge, shared->samples, shared->texts, shared->isFirstTaken,
                                 cancelled);
    });
    if (!looked)
        co_return looked;
    for (qsizetype index = 0; index < shared->texts.size() - (shared->ends ? 0 : 1); ++index)
        take(shared->samples[std::size_t(index)], shared->texts[index], shared->isRead[index]);
    co_return {};
}

// The frames that the closer looks at `readings` decode: from the middle of the sample before each
// to the middle of the one after.
std::vector<FrameSpan> spansOf(const std::vector<OcrReading>& readings,
                               const std::vector<CloserLook>& looks)
{
    std::vector<FrameSpan> spans;
    for (const CloserLook& look : looks) {
        const Duration middle = kSampleStep / 2;
        spans.push_back(
            {readings[look.before].start + middle, readings[look.after].start + middle});
    }
    return spans;
}

using DecodedFrames = Result<std::vector<std::vector<BandSample>>>;

// Takes the closer looks at `readings` that `looks` call for, on `worker` with the engines of
// `reader`, in `frames`, those of each look's span, in turn. Each job shares `reader`, which
// stopping the reading may destroy while it runs.
Task<Result<void>> lookCloser(OcrWorker& worker, std::shared_ptr<SampleReader> reader,
                              std::vector<OcrReading>& readings, std::vector<CloserLook> looks,
                              DecodedFrames decoded, CancelCheck cancelled)
{
    if (!decoded)
        co_return Err(decoded.error());
    for (std::size_t index = 0; index < looks.size(); ++index) {
        const CloserLook& look = looks[index];
        const auto found = co_await worker.run(
            [reader, shown = std::move((*decoded)[index]), before = readings[look.before].text,
             after = readings[look.after].text,
             lone = look.lone ? std::optional(readings[*look.lone].start + kSampleStep / 2)
                              : std::nullopt,
             cancelled](const auto& bridge) {
                return reader->lookCloser(bridge, shown, before, after, lone, cancelled);
            });
        if (!found)
            co_return Err(found.error());
        withoutUnfoundStretchedLine(readings, look,
                                    *found ? std::optional((*found)->first) : std::nullopt);
        if (*found)
            withCloserLook(readings, look, (*found)->first, (*found)->second);
    }
    co_return {};
}

// A part read through once: the readings of its samples, its last one included, where its lines
// showed, and the intervals of blanks near its edges whose samples between were not read, for a
// line within reach of them may show in the part beside it; and the worker and reader that read
// it, which read those blanks and take its closer looks.
// A sample as a part took it, with its text then, before closer looks.
using TakenSample = std::pair<BandSample, QString>;

// The samples on either side of an edge between parts that tell which line those beside the edge
// show faintly: a part tells that of its first samples without the samples before them, and that
// of its last without those after.
constexpr std::size_t kTakenBesideAnEdge = 2 * FaintLines::kReach;

struct PartPass {
    FilmPart part;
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

// The parts of one film being read. The first failure of a part stops the others.
class FilmReading {
public:
    FilmReading(QString ffmpeg, const RecognitionRequest& request)
        : ffmpeg_(std::move(ffmpeg)), request_(request)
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

    // How far each part has read, from its start: their sum grows steadily.
    void noteRead(std::size_t index, Duration length)
    {
        read_.resize(std::max(read_.size(), index + 1));
        read_[index] = length;
        request_.onPosition(
            std::min(std::accumulate(read_.begin(), read_.end(), Duration{}), request_.duration));
    }

    QString ffmpeg_;
    const RecognitionRequest& request_;
    std::stop_source failed_;
    std::vector<Duration> read_;
    std::vector<Told> told_;  // of each part
    std::map<std::size_t, Future<Result<std::vector<BandSample>>>> ahead_;
    std::map<SpanKey, FramesAhead> framesAhead_;
    std::int64_t framesKeptAhead_ = 0;
    std::shared_ptr<const KeptFrames> kept_;  // by the pass of the parts' first batches, if any
    Scope decodingAhead_;
};

std::int64_t framesIn(const FrameSpan& span)
{
    return std::max<std::int64_t>(1, (span.to - span.from) * kFramesPerSecond / Duration(1s));
}

void FilmReading::decodeFramesAhead(const std::vector<FrameSpan>& spans,
                                    const std::vector<FrameSpan>& across)
{
    std::vector<FrameSpan> ahead;
    const auto take = [&](const FrameSpan& span, std::int64_t most) {
        const auto taken = [&](const FrameSpan& other) {
            return other.from == span.from && other.to == span.to;
        };
        if (framesAhead_.contains({span.from, span.to}) || std::ranges::any_of(ahead, taken)
            || framesKeptAhead_ + framesIn(span) > most || (kept_ && kept_->framesOf(span)))
            return;
        framesKeptAhead_ += framesIn(span);
        ahead.push_back(span);
    };
    for (const FrameSpan& span : spans)
        take(span, kMostFramesAhead);
    for (const FrameSpan& span : across)
        take(span, std::numeric_limits<std::int64_t>::max());
    if (ahead.empty())
        return;
    const Future<DecodedFrames> decoding =
        decodingAhead_.start(sampleFrames(ffmpeg_, request_.path, ahead));
    for (std::size_t index = 0; index < ahead.size(); ++index)
        framesAhead_.emplace(SpanKey{ahead[index].from, ahead[index].to},
                             FramesAhead{decoding, index});
}

Task<DecodedFrames> FilmReading::framesOf(std::vector<FrameSpan> spans)
{
    std::vector<std::vector<BandSample>> frames(spans.size());
    std::vector<std::pair<std::size_t, FramesAhead>> taken;
    std::vector<FrameSpan> rest;
    std::vector<std::size_t> restAt;
    if (kept_)
        co_await kept_->ended.future();
    for (std::size_t index = 0; index < spans.size(); ++index) {
        if (std::optional<std::vector<BandSample>> kept =
                kept_ ? kept_->framesOf(spans[index]) : std::nullopt) {
            frames[index] = std::move(*kept);
            continue;
        }
        const auto ahead = framesAhead_.find({spans[index].from, spans[index].to});
        if (ahead == framesAhead_.end()) {
            rest.push_back(spans[index]);
            restAt.push_back(index);
            continue;
        }
        taken.emplace_back(index, std::move(ahead->second));
        framesKeptAhead_ -= framesIn(spans[index]);
        framesAhead_.erase(ahead);
    }
    std::optional<Future<DecodedFrames>> decoding;
    if (!rest.empty())
        decoding = decodingAhead_.start(sampleFrames(ffmpeg_, request_.path, std::move(rest)));
    for (auto& [index, ahead] : taken) {
        const DecodedFrames decoded = co_await ahead.decoding;
        if (!decoded)
            co_return Err(decoded.error());
        frames[index] = (*decoded)[ahead.index];
    }
    if (decoding) {
        DecodedFrames decoded = co_await std::move(*decoding);
        if (!decoded)
            co_return Err(decoded.error());
        for (std::size_t at = 0; at < restAt.size(); ++at)
            frames[restAt[at]] = std::move((*decoded)[at]);
    }
    co_return frames;
}

Task<Result<PartPass>> FilmReading::readThrough(OcrWorker& worker, FilmPart part,
                                                std::size_t partIndex)
{
    Scope decoding;
    const auto decode = [&](Duration from) { return decoding.start(batchOf(part, from)); };
    const CancelCheck cancelled = cancelCheckOf(worker);
    const auto reader = std::make_shared<SampleReader>(worker, request_.languages);
    std::vector<OcrReading> readings;
    std::optional<QString> carried;  // the text of the sample with which a batch begins
    FaintLines faintLines;
    std::vector<TakenSample> firstTaken;
    std::deque<TakenSample> lastTaken;
    const auto take = [&](const BandSample& sample, const QString& text, bool isRead) {
        readings.push_back({.start = sample.start,
                            .end = sample.start + kSampleStep,
                            .text = text,
                            .unsure = reader->unsureAt(sample.start),
                            .isRead = isRead});
        if (const std::optional<QString> faint = faintLines.next(sample, text))
            readings[readings.size() - 1 - FaintLines::kReach].faint = *faint;
        if (firstTaken.size() < kTakenBesideAnEdge)
            firstTaken.emplace_back(sample, text);
        lastTaken.emplace_back(sample, text);
        if (lastTaken.size() > kTakenBesideAnEdge + 1)
            lastTaken.pop_front();
    };
    std::deque<HeldInterval> held;
    std::size_t sinceLine = kIntervalsOfReach + 1;  // intervals since the last that held a line
    std::vector<Duration> lineStarts;
    std::vector<HeldInterval> blanksNearEdges;
    const auto settleHeld = [&](std::size_t count) -> Task<Result<void>> {
        for (; count > 0; --count) {
            HeldInterval first = std::move(held.front());
            held.pop_front();
            if (isUnreadBlank(first) && isNearAnEdge(part, first.samples.front().start))
                blanksNearEdges.push_back(first);
            if (Result<void> settled =
                    co_await settle(worker, reader, std::move(first), cancelled, take);
                !settled)
                co_return settled;
        }
        co_return {};
    };
    auto batch = firstBatchOf(part, partIndex);
    for (Duration from = part.from; from < part.to; from += kBatchLength) {
        const auto samples = co_await batch;
        if (!samples) {
            fail(samples.error());
            co_return Err(samples.error());
        }
        const std::ptrdiff_t size = std::ssize(*samples);
        const bool isLast = from + kBatchLength >= part.to || size <= stepsOfBatch(part, from);
        if (!isLast)
            batch = decode(from + kBatchLength);
        // One interval at a time, which it shares with the next one.
        for (std::ptrdiff_t first = 0; first < size; first += kStepsPerInterval) {
            const std::ptrdiff_t last =
                std::min<std::ptrdiff_t>(first + kStepsPerInterval, size - 1);
            std::vector<BandSample> interval(samples->begin() + first, samples->begin() + last + 1);
            // The interval and the step after it, to which its last sample is compared.
            std::vector<BandSample> steps(samples->begin() + first,
                                          samples->begin() + std::min(last + 2, size));
            const bool nearALine = sinceLine <= kIntervalsOfReach;
            auto texts = co_await worker.run([reader, steps, count = int(interval.size()), carried,
                                              nearALine, cancelled](const auto& bridge) {
                return readSampleGrid(
                    count, kStepsPerInterval,
                    [&](int index) -> Result<QString> {
                        if (index == 0 && carried)
                            return *carried;
                        if (cancelled())
                            return Err(CancelledFailure("字幕识别已取消"));
                        return reader->read(bridge, steps, std::size_t(index));
                    },
                    nearALine);
            });
            if (!texts) {
                fail(texts.error());
                co_return Err(texts.error());
            }
            const Duration readTo = interval.back().start;
            const bool holdsLine = holdsALine(texts->texts);
            if (holdsLine)
                lineStarts.push_back(interval.front().start);
            noteTold(partIndex, interval.front().start, holdsLine);
            const bool ends = isLast && last == size - 1;
            const bool isFirstTaken = bool(carried);
            carried = texts->texts.back();
            held.push_back({std::move(interval), std::move(texts->texts), std::move(texts->isRead),
                            isFirstTaken, ends});
            std::size_t settled = held.size() > kIntervalsOfReach ? 1 : 0;
            if (holdsLine) {
                for (std::size_t at = 0; at + 1 < held.size(); ++at) {
                    if (Result<void> read =
                            co_await readBetween(worker, reader, held[at], cancelled);
                        !read) {
                        fail(read.error());
                        co_return Err(read.error());
                    }
                }
            }
            if (holdsLine || nearALine)
                settled = held.size();
            sinceLine = holdsLine ? 0 : sinceLine + 1;
            if (Result<void> done = co_await settleHeld(settled); !done) {
                fail(done.error());
                co_return Err(done.error());
            }
            noteRead(partIndex, std::clamp(readTo, part.from, part.to) - part.from);
            if (last == size - 1)
                break;
        }
        if (isLast)
            break;
    }
    if (Result<void> done = co_await settleHeld(held.size()); !done) {
        fail(done.error());
        co_return Err(done.error());
    }
    const QStringList faint = faintLines.last();
    for (qsizetype index = 0; index < faint.size(); ++index)
        readings[readings.size() - std::size_t(faint.size() - index)].faint = faint[index];
    for (OcrReading& sample : readings) {
        if (const std::optional<BandText> again = reader->lookedAgainAt(sample.start);
            again && sample.text.isEmpty()) {
            sample.text = again->text;
            sample.unsure = again->unsure;
            sample.isRead = true;
            sample.isReadStretched = true;
        }
    }
    co_return PartPass{.part = part,
                       .readings = std::move(readings),
                       .lineStarts = std::move(lineStarts),
                       .blanksNearEdges = std::move(blanksNearEdges),
                       .first = std::move(firstTaken),
                       .last = std::move(lastTaken),
                       .worker = &worker,
                       .own = nullptr,
                       .reader = reader};
}

Task<Result<void>> FilmReading::readBlanksNearLines(PartPass& pass,
                                                    std::span<const Duration> lineStarts)
{
    for (; pass.blanksTaken < pass.blanksNearEdges.size(); ++pass.blanksTaken) {
        HeldInterval& blanks = pass.blanksNearEdges[pass.blanksTaken];
        if (!isWithinReachOfALine(blanks.samples.front().start, lineStarts))
            continue;
        if (Result<void> read = co_await readBlanks(pass, blanks); !read)
            co_return read;
    }
    co_return {};
}

Task<Result<void>> FilmReading::readBlanks(PartPass& pass, HeldInterval& blanks)
{
    const QList<bool> wasRead = blanks.isRead;
    if (Result<void> read =
            co_await readBetween(*pass.worker, pass.reader, blanks, cancelCheckOf(*pass.worker));
        !read) {
        fail(read.error());
        co_return read;
    }
    for (qsizetype index = 0; index < wasRead.size(); ++index) {
        const Duration at = blanks.samples[std::size_t(index)].start;
        const auto reading = std::ranges::lower_bound(pass.readings, at, {}, &OcrReading::start);
        if (wasRead[index] || reading == pass.readings.end() || reading->start != at)
            continue;
        reading->text = blanks.texts[index];
        reading->isRead = blanks.isRead[index];
        for (TakenSample& taken : pass.first) {
            if (taken.first.start == at)
                taken.second = reading->text;
        }
        for (TakenSample& taken : pass.last) {
            if (taken.first.start == at)
                taken.second = reading->text;
        }
        // What the sample read unsurely is its own, not the one carried from the interval's
        // first sample when it was taken unread: rises, fades and faint lines are told by it.
        reading->unsure = pass.reader->unsureAt(at);
    }
    co_return {};
}

std::vector<PlacedSample> PartPass::placed() const
{
    // The sample with which the next part begins is that part's.
    std::vector<PlacedSample> placed = reader->placedSamples();
    if (!part.isLast)
        std::erase_if(placed, [&](const PlacedSample& sample) { return sample.start >= part.to; });
    return placed;
}

Task<Result<void>> FilmReading::lookCloserWithin(PartPass& pass, std::span<const MovingLine> moving)
{
    removeMovingPrint(pass.readings, moving);
    std::vector<CloserLook> looks = closerLooksOf(pass.readings);
    DecodedFrames frames = co_await framesOf(spansOf(pass.readings, looks));
    if (Result<void> looked =
            co_await lookCloser(*pass.worker, pass.reader, pass.readings, std::move(looks),
                                std::move(frames), cancelCheckOf(*pass.worker));
        !looked) {
        fail(looked.error());
        co_return looked;
    }
    removeMovingPrint(pass.readings, moving);
    co_return {};
}

using PartReading = Result<PartPass>;

// The parts of a film, each taken by whichever lane is free first, in the order of the film: a
// lane that read a short part, or one over a plain picture, goes on with the next while another
// still reads a long one, rather than the film waiting at the end for the lane that drew the
// slowest parts. Each part is read on a thread and with engines of its own, so it reads the same
// whichever lane takes it and whatever that lane read before.
struct PartQueue {
    explicit PartQueue(std::size_t count) : read(count), readDone(count) {}

    std::vector<std::optional<PartReading>> read;  // of each part taken
    std::vector<Promise<>> readDone;               // once `read` holds it
    std::size_t next = 0;                          // the first not taken
};

// Reads the blanks near the edges of the parts in `taken`, those within reach of a line, as soon as
// the parts read tell that they are, or all that might hold such a line tell that they are not: the
// lane would else stand idle while the slowest part is read, and then read them alone while the
// others wait. A part tells of its intervals in their order as it reads them, so a blank beside
// the start of the part after is known once that part has read a reach past it, long before it
// ends. Each part's blanks are read in turn, on its own engines, as they would be once all the
// parts are read, and so read alike.
Task<> readBlanksOnceKnown(FilmReading& reading, const std::vector<FilmPart>& parts,
                           PartQueue& queue, const std::vector<std::size_t>& taken)
{
    for (const std::size_t index : taken) {
        if (reading.failure || !*queue.read[index])
            co_return;
        PartPass& pass = **queue.read[index];
        while (pass.blanksTaken < pass.blanksNearEdges.size()) {
            const Duration start = pass.blanksNearEdges[pass.blanksTaken].samples.front().start;
            bool isWithinReach = false;
            std::optional<std::size_t> unread;
            for (std::size_t other = 0; other < parts.size(); ++other) {
                if (!mayHoldALineWithinReach(parts[other], start))
                    continue;
                std::span<const Duration> lineStarts;
                if (queue.readDone[other].isDone()) {
                    if (reading.failure || !queue.read[other] || !*queue.read[other])
                        co_return;
                    lineStarts = (*queue.read[other])->lineStarts;
                } else if (const std::optional<Duration> told = reading.toldUpTo(other);
                           told && hasToldEveryLineWithinReach(start, *told)) {
                    lineStarts = reading.lineStartsToldBy(other);
                } else {
                    unread = unread.value_or(other);
                    continue;
                }
                if (isWithinReachOfALine(start, lineStarts)) {
                    isWithinReach = true;
                    break;
                }
            }
            if (!isWithinReach && unread) {
                co_await reading.nextToldBy(*unread);
                if (reading.failure)
                    co_return;
                continue;
            }
            if (isWithinReach
                && !co_await reading.readBlanks(pass, pass.blanksNearEdges[pass.blanksTaken]))
                co_return;
            ++pass.blanksTaken;
        }
    }
}

// Reads the parts that no lane has taken yet, one after another, each but the first on a worker
// of its own, until none is left or one of them failed. `looksAhead`: the frames of the closer
// looks that a part's readings call for are decoded as soon as it is read.
Task<> readLane(FilmReading& reading, OcrWorker& first, const std::vector<FilmPart>& parts,
                PartQueue& queue, bool looksAhead)
{
    std::vector<std::size_t> taken;
    while (queue.next < parts.size() && !reading.failure) {
        const std::size_t index = queue.next++;
        if (queue.next < parts.size())
            reading.decodeAhead(parts[queue.next], queue.next);
        std::shared_ptr<OcrWorker> own = index == 0 ? nullptr : first.sibling();
        PartReading read = co_await reading.readThrough(own ? *own : first, parts[index], index);
        if (read) {
            read->own = std::move(own);
            // Most of the closer looks that the part will take are those its readings call for now.
            if (looksAhead)
                reading.decodeFramesAhead(spansOf(read->readings, closerLooksOf(read->readings)));
        }
        queue.read[index] = std::move(read);
        queue.readDone[index].resolve();
        reading.noteEnded(index);
        taken.push_back(index);
    }
    // After a failure no lane takes the parts left, and none waits for them.
    if (reading.failure) {
        for (std::size_t index = 0; index < queue.readDone.size(); ++index) {
            queue.readDone[index].resolve();
            reading.noteEnded(index);
        }
    }
    if (looksAhead)
        co_await readBlanksOnceKnown(reading, parts, queue, taken);
}

// Takes `step` of every part read through, on as many lanes side by side as read them, each lane
// taking the next part that no lane has taken, on the worker that read it. A lane ends at its
// first failure, after which no lane takes another part.
template <typename Step>
Task<> takeInEveryLane(std::vector<PartPass*> passes, std::size_t lanes, Step step)
{
    std::size_t next = 0;
    bool failed = false;
    const auto lane = [&]() -> Task<> {
        while (!failed && next < passes.size()) {
            const Result<void> done = co_await step(*passes[next++]);
            failed = failed || !done;
        }
    };
    std::vector<Task<>> running;
    for (std::size_t index = 0; index < lanes; ++index)
        running.push_back(lane());
    co_await whenAll(std::move(running));
}

// The moving print of the whole film, judged from every part's placed samples together: print
// that moves across where a part begins shows moving only with the samples of the part before.
std::vector<MovingLine> movingLinesOfParts(const std::vector<PartPass*>& passes)
{
    std::vector<PlacedSample> placed;
    for (const PartPass* pass : passes) {
        const std::vector<PlacedSample> own = pass->placed();
        placed.insert(placed.end(), own.begin(), own.end());
    }
    std::ranges::sort(placed, {}, &PlacedSample::start);
    return movingLinesOf(placed);
}

// The readings of `parts` in a row, the sample with which one ends and the next begins once, and
// in `edges` where each part begins among them.
std::vector<OcrReading> joinedReadings(const std::vector<std::vector<OcrReading>>& parts,
                                       std::vector<std::size_t>& edges)
{
    std::vector<OcrReading> readings;
    for (const std::vector<OcrReading>& part : parts) {
        if (!readings.empty() && !part.empty() && readings.back().start == part.front().start)
            readings.pop_back();
        edges.push_back(readings.size());
        readings.insert(readings.end(), part.begin(), part.end());
    }
    return readings;
}

// Tells again which line the samples beside the edge between `before` and `after` show faintly,
// from the samples on both sides, as one reading of the whole film would: where a line rises just
// after a part begins, the part alone cannot tell that its first sample shows it faintly, and the
// line's cue would begin a sample late. The sample with which `after` begins is its own.
void withFaintLinesAcrossEdge(std::vector<OcrReading>& readings, const PartPass& before,
                              const PartPass& after)
{
    std::vector<TakenSample> row(before.last.begin(), before.last.end());
    if (!row.empty() && !after.first.empty()
        && row.back().first.start == after.first.front().first.start)
        row.pop_back();
    row.insert(row.end(), after.first.begin(), after.first.end());
    FaintLines faintLines;
    for (std::size_t at = 0; at < row.size(); ++at) {
        const std::optional<QString> faint = faintLines.next(row[at].first, row[at].second);
        // Only a sample with all its neighbours on either side in the row is told anew.
        if (!faint || at < 2 * FaintLines::kReach)
            continue;
        const Duration start = row[at - FaintLines::kReach].first.start;
        const auto reading = std::ranges::lower_bound(readings, start, {}, &OcrReading::start);
        if (reading != readings.end() && reading->start == start)
            reading->faint = *faint;
    }
}

// The closer looks that `readings` call for across one of `edges`.
std::vector<CloserLook> looksAcrossEdges(const std::vector<OcrReading>& readings,
                                         const std::vector<std::size_t>& edges)
{
    std::vector<CloserLook> across;
    for (const CloserLook& look : closerLooksOf(readings)) {
        if (std::ranges::any_of(
                edges, [&](std::size_t edge) { return look.before < edge && edge < look.after; }))
            across.push_back(look);
    }
    return across;
}

}  // namespace

Task<std::shared_ptr<FilmDecodedAhead>> decodeFilmAhead(QString path, Duration duration)
{
    const std::optional<QString> ffmpeg = co_await FfmpegLocator().locate();
    if (!ffmpeg)
        co_return nullptr;
    auto ahead = std::make_shared<FilmDecodedAhead>();
    // As many as the lanes of a film in one language take first; a film in two reads fewer at
    // once, and its lanes take the others next.
    const std::vector<FilmPart> parts = partsOf(duration);
    const std::size_t first = std::min(parts.size(), lanesFor(1));
    // Where each of those batches reaches the next part, as in a film of a few minutes, they are
    // decoded in one pass where decoding is dear.
    if (firstBatchesFollow(parts, first))
        ahead->decodingIsDear = co_await isDecodingDear(*ffmpeg, path, duration);
    const bool follow = ahead->decodingIsDear.value_or(false);
    std::vector<SampleRun> runs;
    for (std::size_t index = 0; index < first; ++index) {
        const FilmPart& part = parts[index];
        const int steps = stepsOfBatch(part, part.from) + 1;
        Future<Result<std::vector<BandSample>>> samples =
            follow ? runs.emplace_back(SampleRun{part.from, steps, {}}).samples.future()
                   : ahead->decoding.start(batchOf(*ffmpeg, path, duration, part, part.from));
        ahead->firstBatches.emplace(index,
                                    FilmDecodedAhead::Batch{part.from, steps, std::move(samples)});
    }
    if (!runs.empty()) {
        if (keepsFramesOfLooks(path, duration))
            ahead->kept = std::make_shared<KeptFrames>();
        ahead->decoding.spawn(
            sampleBandsInRuns(*ffmpeg, path, std::move(runs), duration, ahead->kept));
    }
    co_return ahead;
}

Task<Result<std::vector<Cue>>> recognizeFrames(OcrWorker* worker, RecognitionRequest request)
{
    const std::optional<QString> ffmpeg = co_await FfmpegLocator().locate();
    if (!ffmpeg)
        co_return Err(OcrFailure("没有找到 ffmpeg，无法从画面抽帧"));

    FilmReading reading(*ffmpeg, request);
    const std::vector<FilmPart> parts = partsOf(request.duration);
    const auto lanes = std::min(parts.size(), lanesFor(std::ssize(request.languages)));
    PartQueue queue(parts.size());
    std::vector<Task<>> readers;
    // In a short film the parts are read in about the same time; where its decoding is dear, the
    // closer looks of all of them are decoded together once they are, and looks of two parts
    // between the same key frames share one pass. Where the film was decoded ahead, how dear its
    // decoding is was judged then.
    const std::shared_ptr<FilmDecodedAhead> ahead = request.decodedAhead;
    const bool looksAheadOfEachPart =
        !firstBatchesFollow(parts, parts.size())
        || !(ahead && ahead->decodingIsDear
                 ? *ahead->decodingIsDear
                 : co_await isDecodingDear(*ffmpeg, request.path, request.duration));
    for (std::size_t lane = 0; lane < lanes; ++lane)
        readers.push_back(readLane(reading, *worker, parts, queue, looksAheadOfEachPart));
    co_await whenAll(std::move(readers));
    if (reading.failure)
        co_return Err(*reading.failure);
    std::vector<PartPass*> passes;
    for (std::optional<PartReading>& read : queue.read) {
        if (!read || !*read)
            co_return Err(read ? read->error() : CancelledFailure("字幕识别已取消"));
        passes.push_back(&**read);
    }
    if (!looksAheadOfEachPart) {
        // The looks across edges are decoded with the parts' own: a pass of their own would decode
        // again the frames from the key frame before them, which those of a part's looks reach too.
        std::vector<FrameSpan> spans;
        std::vector<std::vector<OcrReading>> read;
        for (const PartPass* pass : passes) {
            const std::vector<FrameSpan> own =
                spansOf(pass->readings, closerLooksOf(pass->readings));
            spans.insert(spans.end(), own.begin(), own.end());
            read.push_back(pass->readings);
        }
        std::vector<std::size_t> edges;
        const std::vector<OcrReading> joined = joinedReadings(read, edges);
        reading.decodeFramesAhead(spans, spansOf(joined, looksAcrossEdges(joined, edges)));
    }
    // Each part read its blanks as one reading of the film would, but for those near its edges,
    // which a line of the part beside it may lie within reach of.
    std::vector<Duration> lineStarts;
    for (const PartPass* pass : passes)
        lineStarts.insert(lineStarts.end(), pass->lineStarts.begin(), pass->lineStarts.end());
    co_await takeInEveryLane(passes, lanes, [&](PartPass& pass) {
        return reading.readBlanksNearLines(pass, lineStarts);
    });
    if (reading.failure)
        co_return Err(*reading.failure);
    const std::vector<MovingLine> moving = movingLinesOfParts(passes);
    {
        // The looks across edges are those that the readings of the parts call for before their
        // own looks, but where these find a line beside an edge: their frames are decoded
        // meanwhile.
        std::vector<std::vector<OcrReading>> likely;
        for (const PartPass* pass : passes) {
            likely.push_back(pass->readings);
            removeMovingPrint(likely.back(), moving);
        }
        std::vector<std::size_t> edges;
        const std::vector<OcrReading> joined = joinedReadings(likely, edges);
        reading.decodeFramesAhead({}, spansOf(joined, looksAcrossEdges(joined, edges)));
    }
    co_await takeInEveryLane(
        passes, lanes, [&](PartPass& pass) { return reading.lookCloserWithin(pass, moving); });
    if (reading.failure)
        co_return Err(*reading.failure);

    // A part ends with the sample with which the next begins. Each part took the closer looks
    // within it; those across the edges between two are taken now, those of each edge on the
    // engines of the part before it, all edges side by side: a look reads only the samples between
    // its two, and those of one edge lie parts away from another's.
    std::vector<std::vector<OcrReading>> read;
    for (const PartPass* pass : passes)
        read.push_back(pass->readings);
    std::vector<std::size_t> edges;
    std::vector<OcrReading> readings = joinedReadings(read, edges);
    const std::vector<CloserLook> acrossEdges = looksAcrossEdges(readings, edges);
    if (!acrossEdges.empty()) {
        DecodedFrames frames = co_await reading.framesOf(spansOf(readings, acrossEdges));
        if (!frames)
            co_return Err(frames.error());
        std::vector<Task<Result<void>>> looking;
        for (std::size_t edge = 1; edge < edges.size(); ++edge) {
            std::vector<CloserLook> looks;
            std::vector<std::vector<BandSample>> shown;
            for (std::size_t index = 0; index < acrossEdges.size(); ++index) {
                const CloserLook& look = acrossEdges[index];
                if (look.before < edges[edge] && edges[edge] < look.after
                    && edges[edge - 1] <= look.before) {
                    looks.push_back(look);
                    shown.push_back(std::move((*frames)[index]));
                }
            }
            if (looks.empty())
                continue;
            OcrWorker& on = *passes[edge - 1]->worker;
            looking.push_back(lookCloser(on, std::make_shared<SampleReader>(on, request.languages),
                                         readings, std::move(looks), std::move(shown),
                                         on.cancelCheck()));
        }
        for (const Result<void>& looked : co_await whenAll(std::move(looking))) {
            if (!looked)
                co_return Err(looked.error());
        }
    }
    for (std::size_t part = 1; part < passes.size(); ++part)
        withFaintLinesAcrossEdge(readings, *passes[part - 1], *passes[part]);
    request.onPosition(request.duration);
    co_return co_await runOnWorker(
        [readings = std::move(readings)] { return cuesOfPictures(readings); });
}

}  // namespace vl
