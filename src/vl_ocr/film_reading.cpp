/*
 * Turns the decoded batches of a film's part into timed texts, then completes them with what the
 * parts beside it showed. Intervals that read nothing wait in a queue until a line comes close
 * enough for their skipped samples to be read; settling takes them into the readings in order of
 * time. The resulting pass goes on to the blanks near its edges and to its closer looks, which
 * change its readings in place. Frames for those looks come from what earlier passes kept, from
 * decoding begun ahead, or from ffmpeg now. Jobs given to a worker hold copies or shared
 * ownership, since one may outlast the coroutine that started it.
 */
#include "vl_ocr/film_reading.h"

#include "vl_ocr/sample_grid.h"

#include <algorithm>
#include <limits>

namespace vl {

namespace {

// An empty text stands for a sample that read nothing, so a list without texts holds no line
// either.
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
    // Results reach `held` after the job has ended, so a failure or a cancellation leaves its
    // texts and its marks of what was read as they were.
    auto read = co_await worker.run(
        [reader, samples = held.samples, texts = held.texts, cancelled](const auto& bridge) {
            const auto count = int(samples.size());
            return readSampleGrid(count, kStepsPerInterval, [&](int index) -> Result<QString> {
                // The ends of the interval were read when it was first gone through, and their
                // texts are given back without the engine. The test for the last index matters in
                // a short interval, whose end does not fall on a whole step of the grid.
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
    // The last sample is also the first of the next interval, which takes it, so it is left out
    // here unless the part ends with it. Taking it in both would put the same time into the
    // readings twice.
    for (qsizetype index = 0; index < shared->texts.size() - (shared->ends ? 0 : 1); ++index)
        take(shared->samples[std::size_t(index)], shared->texts[index], shared->isRead[index]);
    co_return {};
}

// The frames of those of `spans` that the passes of `kept` did not keep, decoded once they have
// ended; none of those they kept, which are taken from there.
Task<DecodedFrames> framesNotKept(QString ffmpeg, QString path, std::vector<FrameSpan> spans,
                                  std::shared_ptr<const KeptFrames> kept)
{
    // Which spans the passes hold is asked after they have ended, when the answer no longer
    // changes. Without `kept`, all the spans are decoded.
    if (kept)
        co_await kept->ended.future();
    std::vector<FrameSpan> unkept;
    std::vector<std::size_t> unkeptAt;
    for (std::size_t index = 0; index < spans.size(); ++index) {
        if (!kept || !kept->holds(spans[index])) {
            unkept.push_back(spans[index]);
            unkeptAt.push_back(index);
        }
    }
    // The result has one entry for each span, in the order of `spans`, and a kept span's entry
    // stays empty. Of spans A, B and C with B kept, A and C are decoded and go back to places 0
    // and 2, and the empty entry 1 tells `framesOf` to look elsewhere.
    std::vector<std::vector<BandSample>> frames(spans.size());
    if (unkept.empty())
        co_return frames;
    DecodedFrames decoded = co_await sampleFrames(std::move(ffmpeg), std::move(path), unkept);
    if (!decoded)
        co_return decoded;
    for (std::size_t at = 0; at < unkeptAt.size(); ++at)
        frames[unkeptAt[at]] = std::move((*decoded)[at]);
    co_return frames;
}

}  // namespace

// Span n belongs to look n, and `lookCloser` pairs frames with looks by that index, so neither
// list may be reordered or filtered between the two calls.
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

// The looks are taken one after another, and each copies its texts from `readings` as it starts,
// so it sees what the looks before it changed. `decoded` must hold an entry for each look; a
// failure to decode is handed in with it and returned before any look is taken.
Task<Result<void>> lookCloser(OcrWorker& worker, std::shared_ptr<SampleReader> reader,
                              std::vector<OcrReading>& readings, std::vector<CloserLook> looks,
                              DecodedFrames decoded, CancelCheck cancelled,
                              std::function<void()> looked)
{
    if (!decoded)
        co_return Err(decoded.error());
    for (std::size_t index = 0; index < looks.size(); ++index) {
        const CloserLook& look = looks[index];
        // The frames are moved into the job, as each entry serves one look. A look that confirms
        // must name its `lone` sample, for the text to be confirmed is fetched through it.
        const auto found = co_await worker.run(
            [reader, shown = std::move((*decoded)[index]), before = readings[look.before].text,
             after = readings[look.after].text,
             lone = look.lone ? std::optional(readings[*look.lone].start + kSampleStep / 2)
                              : std::nullopt,
             confirmed = look.confirms ? readings[*look.lone].text : QString(),
             cancelled](const auto& bridge) {
                return reader->lookCloser(bridge, shown, before, after, lone, cancelled, confirmed);
            });
        if (!found)
            co_return Err(found.error());
        const std::optional<Duration> peak = *found ? std::optional((*found)->first) : std::nullopt;
        // These three run also where the look found nothing: an empty `peak` is what tells them
        // that the line was not seen. A look that confirms ends with them, since its text stands
        // in the readings already and `withCloserLook` has nothing to add.
        withoutUnfoundStretchedLine(readings, look, peak);
        withoutUnfoundScenery(readings, look, peak);
        withoutUnseenLine(readings, look, *found);
        if (*found && !look.confirms)
            withCloserLook(readings, look, (*found)->first, (*found)->second);
        looked();
    }
    co_return {};
}

// A span is passed over if it is already decoding, is listed twice, is held by the kept frames or
// would exceed the limit. Passing over is no failure, as `framesOf` decodes whatever it does not
// find here.
void FilmReading::decodeFramesAhead(const std::vector<FrameSpan>& spans,
                                    const std::vector<FrameSpan>& across)
{
    std::vector<FrameSpan> ahead;
    const auto take = [&](const FrameSpan& span, std::int64_t most) {
        const auto taken = [&](const FrameSpan& other) {
            return other.from == span.from && other.to == span.to;
        };
        // A span too long for what is left does not end the search: with 290 frames ahead and a
        // limit of 300, one of 15 is passed over, while a later one of 8 still fits and makes 298.
        if (framesAhead_.contains({span.from, span.to}) || std::ranges::any_of(ahead, taken)
            || framesKeptAhead_ + framesIn(span) > most || (kept_ && kept_->holds(span)))
            return;
        framesKeptAhead_ += framesIn(span);
        ahead.push_back(span);
    };
    for (const FrameSpan& span : spans)
        take(span, kMostFramesAhead);
    // With the largest limit there is, the count refuses none of these, yet their frames are added
    // to it. They come after `spans`, so that within this call they do not use up the room of the
    // others.
    for (const FrameSpan& span : across)
        take(span, std::numeric_limits<std::int64_t>::max());
    if (ahead.empty())
        return;
    // One decoding serves the whole list, and each span remembers its place in it. `ahead` is
    // passed as a copy because the loop below still needs it.
    const Future<DecodedFrames> decoding =
        decodingAhead_.start(framesNotKept(ffmpeg_, request_.path, ahead, kept_));
    for (std::size_t index = 0; index < ahead.size(); ++index)
        framesAhead_.emplace(SpanKey{ahead[index].from, ahead[index].to},
                             FramesAhead{decoding, index});
}

// Sorts the spans by where their frames come from and starts decoding the rest before it waits for
// what was begun ahead, so that both go on together. The result follows the order of `spans`, and
// the first failure ends it.
Task<DecodedFrames> FilmReading::framesOf(std::vector<FrameSpan> spans)
{
    std::vector<std::vector<BandSample>> frames(spans.size());
    std::vector<std::pair<std::size_t, FramesAhead>> taken;
    std::vector<FrameSpan> rest;
    std::vector<std::size_t> restAt;
    if (kept_)
        co_await kept_->ended.future();
    for (std::size_t index = 0; index < spans.size(); ++index) {
        std::optional<std::vector<BandSample>> kept;
        if (kept_)
            kept = co_await kept_->framesOf(spans[index]);
        // Looked up after the wait above, during which another part may have added or taken
        // entries. Nothing suspends between here and the erasing, so the iterator stays valid.
        const auto ahead = framesAhead_.find({spans[index].from, spans[index].to});
        if (kept) {
            frames[index] = std::move(*kept);
            // Decoded ahead before the passes that kept it had ended, it was not decoded again.
            if (ahead != framesAhead_.end()) {
                framesKeptAhead_ -= framesIn(spans[index]);
                framesAhead_.erase(ahead);
            }
            continue;
        }
        if (ahead == framesAhead_.end()) {
            rest.push_back(spans[index]);
            restAt.push_back(index);
            continue;
        }
        // The entry leaves the map and the count at once, which makes room for other spans to be
        // decoded ahead while this one is still awaited.
        taken.emplace_back(index, std::move(ahead->second));
        framesKeptAhead_ -= framesIn(spans[index]);
        framesAhead_.erase(ahead);
    }
    std::optional<Future<DecodedFrames>> decoding;
    if (!rest.empty())
        decoding = decodingAhead_.start(sampleFrames(ffmpeg_, request_.path, std::move(rest)));
    // So far `frames` holds those kept alone, which are made what a look takes while the others
    // are decoded.
    if (kept_ && kept_->asDecoded) {
        // This must come before the loops below fill in the other spans, or frames that ffmpeg has
        // just decoded for a look would be converted as well. The entries have to keep their
        // places, for those loops go by the index of the span.
        DecodedFrames made = co_await framesAsLooksTakeThem(ffmpeg_, std::move(frames));
        if (!made)
            co_return Err(made.error());
        frames = std::move(*made);
    }
    // A span left to the kept frames when it was decoded ahead, which the file then failed to
    // give back, is decoded now.
    std::vector<FrameSpan> again;
    std::vector<std::size_t> againAt;
    for (auto& [index, ahead] : taken) {
        const DecodedFrames decoded = co_await ahead.decoding;
        if (!decoded)
            co_return Err(decoded.error());
        // Copied and not moved, since other spans may share the same decoding and still have to
        // take their own entry from it.
        frames[index] = (*decoded)[ahead.index];
        if (frames[index].empty()) {
            again.push_back(spans[index]);
            againAt.push_back(index);
        }
    }
    if (decoding) {
        DecodedFrames decoded = co_await std::move(*decoding);
        if (!decoded)
            co_return Err(decoded.error());
        for (std::size_t at = 0; at < restAt.size(); ++at)
            frames[restAt[at]] = std::move((*decoded)[at]);
    }
    if (!again.empty()) {
        // `sampleFrames` is called directly: `framesNotKept` would find these spans held by the
        // kept frames and leave them empty once more.
        DecodedFrames decoded = co_await sampleFrames(ffmpeg_, request_.path, std::move(again));
        if (!decoded)
            co_return Err(decoded.error());
        for (std::size_t at = 0; at < againAt.size(); ++at)
            frames[againAt[at]] = std::move((*decoded)[at]);
    }
    co_return frames;
}

// Goes on from the reading where the last call stopped, so `readings` may grow between calls but
// must not lose or reorder what was counted. Progress thus costs the new readings alone, not the
// whole part each time.
void FilmReading::noteRead(std::size_t index, Duration length,
                           const std::vector<OcrReading>& readings)
{
    if (changes_.size() <= index)
        changes_.resize(index + 1);
    LineChanges& seen = changes_[index];
    for (; seen.counted < readings.size(); ++seen.counted) {
        if (readings[seen.counted].text.isEmpty())
            continue;
        if (seen.lastSure) {
            // For a line at reading 4, nothing at 5 and 6 and another line at 7, `between` is 7 -
            // 4 - 1 = 2, which counts as one change if the run is short enough and the texts
            // differ. Lines in neighbouring samples give 0 and need no look.
            const std::size_t between = seen.counted - *seen.lastSure - 1;
            seen.changes +=
                between > 0 && between <= kLongestRunOfACloserLook
                && !isSameSubtitle(readings[*seen.lastSure].text, readings[seen.counted].text);
        }
        seen.lastSure = seen.counted;
    }
    request_.onPosition(progress_.read(index, length, seen.changes));
}

// Decodes batch after batch, beginning the next while the current one is read, and sends each
// interval to the worker as one job. Readings are appended when an interval is settled, not when
// it is read, so they trail the engine by up to the held intervals. Any failure is also recorded
// for the whole film, which stops the other parts.
Task<Result<PartPass>> FilmReading::readThrough(OcrWorker& worker, FilmPart part,
                                                std::size_t partIndex)
{
    Scope decoding;
    const auto decode = [&](Duration from) { return decoding.start(batchOf(part, from)); };
    const CancelCheck cancelled = cancelCheckOf(worker);
    const auto reader = std::make_shared<SampleReader>(
        worker, request_.languages, request_.pixels,
        request_.decodedAhead ? request_.decodedAhead->questionRead : nullptr);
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
        // A faint line is told once the samples after it are known, so the answer belongs to a
        // sample `kReach` back: were that 2, the tenth reading would settle readings[7].
        if (const std::optional<QString> faint = faintLines.next(sample, text))
            readings[readings.size() - 1 - FaintLines::kReach].faint = *faint;
        if (firstTaken.size() < kTakenBesideAnEdge)
            firstTaken.emplace_back(sample, text);
        lastTaken.emplace_back(sample, text);
        // One more is kept than at the start, because the last sample taken may be the one with
        // which the next part begins.
        if (lastTaken.size() > kTakenBesideAnEdge + 1)
            lastTaken.pop_front();
    };
    std::deque<HeldInterval> held;
    // Starts out of reach, as no line has been seen: 9 is not within 8. After a line the next nine
    // intervals see 0 to 8 and count as near, and the tenth sees 9 and does not, which agrees with
    // `kReachAfter`.
    std::size_t sinceLine = kIntervalsOfReach + 1;  // intervals since the last that held a line
    std::vector<Duration> lineStarts;
    std::vector<HeldInterval> blanksNearEdges;
    const auto settleHeld = [&](std::size_t count) -> Task<Result<void>> {
        for (; count > 0; --count) {
            HeldInterval first = std::move(held.front());
            held.pop_front();
            // Copied before settling moves it away. Its skipped samples are taken unread for now,
            // and `readBlanks` can still read them if a part beside this one shows a line within
            // reach.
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
        // A batch with no more samples than its steps ends the part even before `part.to`, and no
        // further batch is decoded.
        const bool isLast = from + kBatchLength >= part.to || size <= stepsOfBatch(part, from);
        if (!isLast)
            batch = decode(from + kBatchLength);
        // One interval at a time, which it shares with the next one.
        for (std::ptrdiff_t first = 0; first < size; first += kStepsPerInterval) {
            // Neighbouring intervals share a sample: were there 8 steps, a batch of 21 samples
            // would give 0 to 8, 8 to 16 and the short 16 to 20.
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
                        // The first sample was read as the last of the interval before, also
                        // across batches, and its text is reused. At the start of the part nothing
                        // is carried and the engine reads it.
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
            // Noted before `interval` is moved into `held` below.
            const Duration readTo = interval.back().start;
            const bool holdsLine = holdsALine(texts->texts);
            if (holdsLine)
                lineStarts.push_back(interval.front().start);
            noteTold(partIndex, interval.front().start, holdsLine);
            const bool ends = isLast && last == size - 1;
            // Must be asked before `carried` is replaced on the next line. A carried empty text
            // counts too, for what matters is that an interval came before.
            const bool isFirstTaken = bool(carried);
            carried = texts->texts.back();
            held.push_back({std::move(interval), std::move(texts->texts), std::move(texts->isRead),
                            isFirstTaken, ends});
            // Counting the newest, a ninth held interval pushes out the oldest, which a line still
            // to come can no longer reach. Eight stay behind, as many as `kReachBefore` spans.
            std::size_t settled = held.size() > kIntervalsOfReach ? 1 : 0;
            if (holdsLine) {
                // The held intervals before the newest are blanks, as a line or its nearness
                // settles the queue at once. They are read before they are settled, so that a
                // brief line among them gets into the readings in its order.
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
            // Settling comes before `noteRead`, which counts changes among the readings that
            // settling appends.
            if (Result<void> done = co_await settleHeld(settled); !done) {
                fail(done.error());
                co_return Err(done.error());
            }
            noteRead(partIndex, std::clamp(readTo, part.from, part.to) - part.from, readings);
            // Without this, a batch of 17 samples at 8 steps would give a third interval of sample
            // 16 alone, which the interval before has read already.
            if (last == size - 1)
                break;
        }
        if (isLast)
            break;
    }
    // No line followed these within the part, so they are settled with their samples between
    // unread; those near an edge stay in `blanksNearEdges`.
    if (Result<void> done = co_await settleHeld(held.size()); !done) {
        fail(done.error());
        co_return Err(done.error());
    }
    const QStringList faint = faintLines.last();
    // The last samples got no answer while they were taken, as too few followed them. The texts
    // line up with the end: with 20 readings and 2 texts they go to readings[18] and readings[19].
    for (qsizetype index = 0; index < faint.size(); ++index)
        readings[readings.size() - std::size_t(faint.size() - index)].faint = faint[index];
    // Done once all intervals are settled, and just for samples without a text, so a line already
    // read is not replaced. The samples kept for the edges and the faint lines told above still go
    // by the texts as they were taken.
    for (OcrReading& sample : readings) {
        if (const std::optional<BandText> again = reader->lookedAgainAt(sample.start);
            again && sample.text.isEmpty()) {
            sample.text = again->text;
            sample.unsure = again->unsure;
            sample.isRead = true;
            sample.isReadStretched = true;
        }
    }
    // `worker` is borrowed and has to outlive the pass, whose blanks and closer looks still run on
    // it.
    co_return PartPass{.part = part,
                       .index = partIndex,
                       .readings = std::move(readings),
                       .lineStarts = std::move(lineStarts),
                       .blanksNearEdges = std::move(blanksNearEdges),
                       .first = std::move(firstTaken),
                       .last = std::move(lastTaken),
                       .worker = &worker,
                       .own = nullptr,
                       .reader = reader};
}

// `blanksTaken` is kept in the pass, so a later call goes on where this one stopped. An interval
// passed over is not asked about again, so `lineStarts` must by then hold every line that could
// reach it.
Task<Result<void>> FilmReading::readBlanksNearLines(PartPass& pass,
                                                    std::span<const Duration> lineStarts)
{
    for (; pass.blanksTaken < pass.blanksNearEdges.size(); ++pass.blanksTaken) {
        HeldInterval& blanks = pass.blanksNearEdges[pass.blanksTaken];
        // Blanks of interval 10 are within reach of lines in intervals 1 to 18: nine back and
        // eight ahead.
        if (!isWithinReachOfALine(blanks.samples.front().start, lineStarts))
            continue;
        if (Result<void> read = co_await readBlanks(pass, blanks); !read)
            co_return read;
    }
    co_return {};
}

// The interval was settled long before, so its new texts are written over readings already taken,
// matched by their start. This relies on the readings being in order of time.
Task<Result<void>> FilmReading::readBlanks(PartPass& pass, HeldInterval& blanks)
{
    // `readBetween` replaces the marks, and the old ones tell which samples are new here.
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
        // Samples read before keep their reading, and a time at which the part took no sample is
        // skipped.
        if (wasRead[index] || reading == pass.readings.end() || reading->start != at)
            continue;
        reading->text = blanks.texts[index];
        reading->isRead = blanks.isRead[index];
        // `first` and `last` hold copies of the texts, which would otherwise stay empty where a
        // line has now been read. In a short part one sample may be in both, so both are searched.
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
    // The film's last part keeps even samples at or after its end, as no part follows to claim
    // them.
    if (!part.isLast)
        std::erase_if(placed, [&](const PlacedSample& sample) { return sample.start >= part.to; });
    return placed;
}

// Takes moving print out before the looks are chosen, since the choice and the spans both go by
// the readings. Blanks near the edges should be read by then, or a look may be chosen across
// samples that hold a line.
Task<Result<void>> FilmReading::lookCloserWithin(PartPass& pass, std::span<const MovingLine> moving)
{
    removeMovingPrint(pass.readings, moving);
    std::vector<CloserLook> looks = closerLooksOf(pass.readings);
    noteLooks(pass.index, looks.size());
    // A failure to decode is not checked here: `lookCloser` returns it before its first look, and
    // it is recorded below with the others.
    DecodedFrames frames = co_await framesOf(spansOf(pass.readings, looks));
    if (Result<void> looked = co_await lookCloser(
            *pass.worker, pass.reader, pass.readings, std::move(looks), std::move(frames),
            cancelCheckOf(*pass.worker), [this] { noteLooked(); });
        !looked) {
        fail(looked.error());
        co_return looked;
    }
    removeMovingPrint(pass.readings, moving);
    co_return {};
}

}  // namespace vl
