#include "vl_ocr/cue_recognition.h"

#include "vl_async/waiting.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_ocr/closer_looks.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/cue_texts.h"
#include "vl_ocr/film_decoding.h"
#include "vl_ocr/film_parts.h"
#include "vl_ocr/film_reading.h"
#include "vl_ocr/language_lanes.h"
#include "vl_ocr/part_edges.h"
#include "vl_ocr/subtitle_reading.h"

#include <algorithm>
#include <memory>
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

}  // namespace

Task<std::shared_ptr<FilmDecodedAhead>> decodeFilmAhead(QString path, Duration duration)
{
    const std::optional<QString> ffmpeg = co_await FfmpegLocator().locate();
    if (!ffmpeg)
        co_return nullptr;
    auto ahead = std::make_shared<FilmDecodedAhead>();
    // As many as the lanes of a film in one language take first; a film in two may read fewer at
    // once, and its lanes take the others next. But where the first batches of all the parts follow
    // each other, as in a film of up to two minutes or so, all are decoded: they hold the times at
    // which the film's languages are told, which would else be decoded once for that and again for
    // the parts that the lanes take later, and those parts would wait for ffmpeg.
    const std::vector<FilmPart> parts = partsOf(duration);
    const std::size_t first = firstBatchesFollow(parts, parts.size())
                                  ? parts.size()
                                  : std::min(parts.size(), lanesFor(1));
    // Where each of those batches reaches the next part, as in a film of a few minutes, they are
    // decoded in one pass where decoding is dear.
    if (firstBatchesFollow(parts, first))
        ahead->decodingIsDear = co_await isDecodingDear(*ffmpeg, path, duration);
    const bool follow = ahead->decodingIsDear.value_or(false);
    // Elsewhere each batch is a pass of its own, but where a key frame lies far enough back that
    // its pass would decode again all that the pass of the batch before decodes.
    std::vector<std::vector<std::size_t>> passes{{}};
    if (follow) {
        for (std::size_t index = 0; index < first; ++index)
            passes.front().push_back(index);
    } else {
        const std::optional<std::vector<Duration>> keys =
            first > 1 && firstBatchesFollow(parts, first)
                ? co_await keyFramesOf(*ffmpeg, path, parts.front().from, parts[first - 1].from)
                : std::nullopt;
        passes = passesOfFirstBatches(parts, first, keys);
    }
    // Each pass keeps the frames of its looks all the same where the one pass would: a look would
    // else decode them again from the key frame before it, and a film's AV1 decoding takes a core
    // a second for each second of it over heavy grain. The one pass of a film whose decoding is
    // dear keeps them too: its parts' looks are decoded together once the parts are read, which
    // decodes most of the film again from the key frames before them, and the reading waits for
    // that with its progress standing still: a bilingual 720p film of 38 Mbit a second over grain,
    // with many short lines, took 18.4 s a film-minute rather than 20.5, and one of few lines,
    // whose looks are few, took as long as before.
    if (follow || keepsFramesOfLooks(path, duration)) {
        ahead->kept = std::make_shared<KeptFrames>();
        ahead->kept->passes = int(passes.size());
        ahead->kept->asDecoded = co_await keepsFramesAsDecoded(*ffmpeg, path);
    }
    for (const std::vector<std::size_t>& pass : passes) {
        if (pass.size() == 1 && !follow && !ahead->kept) {
            const FilmPart& part = parts[pass.front()];
            ahead->firstBatches.emplace(
                pass.front(),
                FilmDecodedAhead::Batch{
                    part.from, stepsOfBatch(part, part.from) + 1,
                    ahead->decoding.start(batchOf(*ffmpeg, path, duration, part, part.from))});
            continue;
        }
        std::vector<SampleRun> runs;
        for (const std::size_t index : pass) {
            const FilmPart& part = parts[index];
            const int steps = stepsOfBatch(part, part.from) + 1;
            ahead->firstBatches.emplace(
                index, FilmDecodedAhead::Batch{
                           part.from, steps,
                           runs.emplace_back(SampleRun{part.from, steps, {}}).samples.future()});
        }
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

    request.pixels = co_await storedPixelsOf(*ffmpeg, request.path);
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
    reading.noteLooks(passes.size(), acrossEdges.size());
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
            looking.push_back(lookCloser(
                on, std::make_shared<SampleReader>(on, request.languages, request.pixels), readings,
                std::move(looks), std::move(shown), on.cancelCheck(),
                [&reading] { reading.noteLooked(); }));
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
