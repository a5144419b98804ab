#include "vl_ocr/cue_builder.h"

#include "vl_core/cjk.h"
#include "vl_ocr/cue_runs.h"
#include "vl_ocr/cue_texts.h"
#include "vl_ocr/faint_lines.h"
#include "vl_ocr/subtitle_reading.h"

#include <QSet>

#include <optional>
#include <span>
#include <utility>

namespace vl {
namespace {

using namespace cue_runs;
using namespace cue_texts;

// Of the signs of the longer: a short line of ideographs, over a busy picture, is often misread in
// two of its six.
constexpr double kLargestDifference = 1.0 / 3;

// `run` ends as `last`, a later run that becomes part of it, does.
void endAs(Run& run, const Run& last)
{
    run.end = last.end;
    run.maybeUntil = last.maybeUntil;
    run.fadesFrom = last.fadesFrom;
    run.fadesUntil = last.fadesUntil;
}

// Each run that `goesOn` tells, from the runs kept so far and the run's index, goes on the last run
// kept becomes part of it.
template <typename GoesOn>
void joinRuns(std::vector<Run>& runs, GoesOn goesOn)
{
    std::vector<Run> kept;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        Run& run = runs[index];
        if (!kept.empty() && goesOn(std::as_const(kept), index)) {
            endAs(kept.back(), run);
            kept.back().texts.append(run.texts);
            kept.back().votes.append(run.votes);
        } else {
            kept.push_back(std::move(run));
        }
    }
    runs = std::move(kept);
}

// `run` takes in `piece`, the run just before it: it begins where the piece does, and may have
// been read without confidence since the piece may have been, as a line that comes back after a
// loss is read unsurely and then, surely, misread or in pieces before it is read cleanly.
void beginAt(Run& run, const Run& piece)
{
    run.start = piece.start;
    run.maybeFrom = piece.maybeFrom;
}

// Whether what a picture read without confidence is `line`, or one of its lines, read alike.
bool readsAlike(const QString& unsure, const QString& line)
{
    const QStringList lines = line.split('\n');
    return std::ranges::any_of(unsure.split('\n', Qt::SkipEmptyParts), [&](const QString& read) {
        return std::ranges::any_of(
            lines, [&](const QString& shown) { return isSameSubtitle(read, shown); });
    });
}

void joinNoisyStretches(std::vector<Run>& runs)
{
    joinRuns(runs, [&](const std::vector<Run>& kept, std::size_t index) {
        return goesOnNoisyStretch(kept.back(), runs[index]);
    });
}

// Two single pictures in a row that read one brief line each its own way become one run.
void joinBriefLinesReadTwice(std::vector<Run>& runs)
{
    joinRuns(runs, [&](const std::vector<Run>& kept, std::size_t index) {
        const Run* const beforeLast = kept.size() > 1 ? &kept[kept.size() - 2] : nullptr;
        const Run* const after = index + 1 < runs.size() ? &runs[index + 1] : nullptr;
        return areOneBriefLineReadTwice(kept.back(), runs[index], beforeLast, after);
    });
}

// The longest chain of single pictures before a held line, or after one, that `isChainOfPieces`
// tells are its rise or fall becomes part of it.
void absorbChainsOfPieces(std::vector<Run>& runs)
{
    for (std::size_t at = 0; at < runs.size(); ++at) {
        if (runs[at].texts.size() < 2)
            continue;
        // Before the held line, then after it.
        for (const bool isBefore : {true, false}) {
            const auto isSingle = [&](std::size_t index) { return runs[index].texts.size() == 1; };
            std::size_t chain = 0;  // the single pictures on end beside the line, to begin with
            if (isBefore) {
                while (chain < at && isSingle(at - chain - 1))
                    ++chain;
            } else {
                while (at + chain + 1 < runs.size() && isSingle(at + chain + 1))
                    ++chain;
            }
            const auto firstOf = [&](std::size_t length) {
                return isBefore ? at - length : at + 1;
            };
            for (; chain >= 2; --chain) {
                const std::size_t first = firstOf(chain);
                const std::size_t beyond = isBefore ? first - 1 : first + chain;
                const Run* const other =
                    (isBefore ? first > 0 : beyond < runs.size()) ? &runs[beyond] : nullptr;
                if (isChainOfPieces(std::span(runs).subspan(first, chain), runs[at], other))
                    break;
            }
            if (chain < 2)
                continue;
            const std::size_t first = firstOf(chain);
            if (isBefore) {
                beginAt(runs[at], runs[first]);
            } else {
                runs[at].end = runs[first + chain - 1].end;
                runs[at].maybeUntil = runs[first + chain - 1].maybeUntil;
            }
            runs.erase(runs.begin() + std::ptrdiff_t(first),
                       runs.begin() + std::ptrdiff_t(first + chain));
            if (isBefore)
                at -= chain;
        }
    }
}

// The change that a blend shows lies within the frames of its picture, about its middle: each
// neighbour that meets it reaches there.
void splitBlend(const Run& blend, Run* before, Run* after)
{
    const Duration middle = blend.start + (blend.end - blend.start) / 2;
    if (before && areAdjacent(blend, *before))
        before->end = middle;
    if (after && areAdjacent(blend, *after))
        after->start = middle;
}

// A single picture that is a misreading of the run before or after it, or the fading end of the
// run before it, or the rising start of the one after it, or a stretch of either cut from it, or
// the line on both sides of it read otherwise, becomes part of that run. One that is a broken copy
// of either, or a blend of both, is the change between them, and so are the two pictures of a
// line of letters broken in both.
void absorbLoneMisreadings(std::vector<Run>& runs)
{
    std::vector<Run> kept;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        Run& run = runs[index];
        Run* const before = kept.empty() ? nullptr : &kept.back();
        Run* const after = index + 1 < runs.size() ? &runs[index + 1] : nullptr;
        Run* const beyond = index + 2 < runs.size() ? &runs[index + 2] : nullptr;
        if (isFaintPart(run, after) || isPieceOfARise(run, before, after))
            beginAt(*after, run);
        else if (isFaintPart(run, before))
            before->end = run.end;
        else if (isPartOfABriefLine(run, after)) {
            beginAt(*after, run);
            after->isShownInPart = true;
        } else if (isPartOfABriefLine(run, before)) {
            before->end = run.end;
            before->isShownInPart = true;
        } else if (isPartOfALineBesideABriefOne(run, before, after))
            before->end = run.end;
        else if (isPartOfALineBesideABriefOne(run, after, before))
            beginAt(*after, run);
        else if (isChangeBesideABriefLine(run, before, after)) {
            splitBlend(run, before, after);
            after->isShownInPart = true;
        } else if (isChangeBesideABriefLine(run, after, before)) {
            splitBlend(run, before, after);
            before->isShownInPart = true;
        } else if (before
                   && (isLoneMisreading(run, before, after) || isFadingPart(run, *before, after))) {
            // Read unsurely up to this picture, the line was still so read as it went.
            if (before->maybeUntil > before->end)
                before->maybeUntil = std::max(run.end, run.maybeUntil);
            before->end = run.end;
        } else if (after && isLoneMisreading(run, after, before))
            beginAt(*after, run);
        else if (isCutPart(run, before) || isVariantBetween(run, before, after))
            before->end = run.end;
        else if (isCutPart(run, after))
            beginAt(*after, run);
        else if (isBrokenCopy(run, after, before) || isBrokenCopy(run, before, after)
                 || isFaintPieceBesideAPause(run, after, before)
                 || isFaintPieceBesideAPause(run, before, after))
            splitBlend(run, before, after);
        else if (!run.isShownInPart && isBlend(run, before, after)
                 && !isLineBetweenBlends(run, before, after, beyond))
            splitBlend(run, before, after);
        else
            kept.push_back(std::move(run));
    }
    runs = std::move(kept);
}

// The pictures between two readings of a long line that `isReadAgainAfterMisreadings` tells are
// the line misread become part of it.
void absorbMisreadingsBetween(std::vector<Run>& runs)
{
    std::vector<Run> kept;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        bool absorbed = false;
        for (std::size_t count = 1; !kept.empty() && count <= kMostMisreadPictures
                                    && index + count < runs.size() && !absorbed;
             ++count) {
            const std::span<const Run> between(runs.data() + index, count);
            Run& again = runs[index + count];
            if (isReadAgainAfterMisreadings(kept.back(), between, again)) {
                endAs(kept.back(), again);
                kept.back().texts.append(again.texts);
                kept.back().votes.append(again.votes);
                index += count;
                absorbed = true;
            }
        }
        if (!absorbed)
            kept.push_back(std::move(runs[index]));
    }
    runs = std::move(kept);
}

// Whether `reading` is `other`, a subtitle in two languages, without its line of ideographs: the
// short line of ideographs over the translation is the one that a busy picture hides now and then,
// while the line of letters under it is read in every picture ("It's nothing." beside "没事 /
// It's nothing."). Over a picture whose shapes read as ideographs, such a line is a stray among
// lines of letters, and the track drops it later.
bool lacksTheLineOfIdeographsOf(const QString& reading, const QString& other)
{
    if (ideographCount(reading) > 0)
        return false;
    QStringList rest;
    qsizetype ofIdeographs = 0;
    for (const QString& line : other.split('\n', Qt::SkipEmptyParts)) {
        if (ideographCount(line) > 0)
            ++ofIdeographs;
        else
            rest.append(line);
    }
    return ofIdeographs == 1 && !rest.isEmpty() && isSameSubtitle(reading, rest.join('\n'));
}

// The readings of a line but those that read it worse than another of them does: a picture that
// read it so shows the line, but the line's text is that of its full readings.
QStringList withoutWorseReadings(QStringList readings)
{
    const QStringList all = readings;
    readings.removeIf([&](const QString& reading) {
        return std::ranges::any_of(all, [&](const QString& other) {
            return isWorseReading(reading, other) || lacksTheLineOfIdeographsOf(reading, other);
        });
    });
    return readings.isEmpty() ? all : readings;
}

// A run that reads only worse readings of the line beside it becomes part of that line's time,
// with no vote on its text, so that the line's cue spans them and its full reading is the text.
// Of two lines on either side, the one it is nearer to in time takes it.
void absorbWorseReadings(std::vector<Run>& runs)
{
    for (bool absorbed = true; absorbed;) {
        absorbed = false;
        for (std::size_t at = 0; at < runs.size() && !absorbed; ++at) {
            Run* const before = at > 0 ? &runs[at - 1] : nullptr;
            Run* const after = at + 1 < runs.size() ? &runs[at + 1] : nullptr;
            const bool ofBefore = before && isWorseReadingOf(runs[at], *before);
            const bool ofAfter = after && isWorseReadingOf(runs[at], *after);
            if (ofBefore
                && (!ofAfter || gapBetween(*before, runs[at]) <= gapBetween(runs[at], *after)))
                endAs(*before, runs[at]);
            else if (ofAfter)
                beginAt(*after, runs[at]);
            else
                continue;
            runs.erase(runs.begin() + std::ptrdiff_t(at));
            absorbed = true;
            // The line may now meet another reading of itself, which those pictures parted from it.
            const std::size_t line = ofBefore ? at - 1 : at;
            for (const std::size_t next : {line + 1, line}) {
                if (next > 0 && next < runs.size() && areOneSubtitle(runs[next - 1], runs[next])) {
                    endAs(runs[next - 1], runs[next]);
                    runs[next - 1].texts.append(runs[next].texts);
                    runs[next - 1].votes.append(runs[next].votes);
                    runs.erase(runs.begin() + std::ptrdiff_t(next));
                }
            }
        }
    }
}

// Whether `part`, read with fewer lines than `whole` at once beside it, is a line of its own: a
// subtitle of two lines often gives way to one of them alone, or grows from it. A line that a
// busy picture hides shows now and then in the whole's own pictures or the part's (a picture that
// an earlier judgement took into the part as a misreading), and the whole comes back on the
// part's other side, `beyond`, perhaps after a picture that read nothing; where every picture of
// the whole read all its lines, and every picture of the part the same fewer, for as long as a line
// is held, the lines changed. A subtitle in two languages is shown as a pair: one of its lines
// alone beside it is the other lost.
bool isLineOfItsOwnBeside(const Run& part, const Run& whole, const Run* beyond,
                          std::span<const OcrReading> pictures)
{
    const QStringList& partVotes = votesOf(part);
    const QStringList wholeLines = consensusOf(whole.texts).split('\n');
    const qsizetype lines = wholeLines.size();
    const qsizetype partLines = consensusOf(part.texts).count('\n') + 1;
    const auto hasLines = [](qsizetype count) {
        return [count](const QString& text) { return text.count('\n') + 1 == count; };
    };
    const auto hasIdeographs = [](const QString& line) { return ideographCount(line) > 0; };
    const auto isWithin = [](const OcrReading& picture, const Run& run) {
        return picture.end > run.start && picture.start < run.end;
    };
    return partLines < lines && areAdjacent(part, whole)
           && part.texts.size() >= kFewestPicturesOfAHeldLine
           && whole.texts.size() >= kFewestPicturesOfAHeldLine
           && (std::ranges::all_of(wholeLines, hasIdeographs)
               || std::ranges::none_of(wholeLines, hasIdeographs))
           && std::ranges::all_of(partVotes, hasLines(partLines))
           && std::ranges::all_of(
               pictures,
               [&](const OcrReading& picture) {
                   if (picture.text.isEmpty())
                       return true;
                   if (isWithin(picture, whole))
                       return hasLines(lines)(picture.text);
                   return !isWithin(picture, part) || hasLines(partLines)(picture.text);
               })
           && (!beyond || gapBetween(part, *beyond) > kLongestLoss
               || !isSameSubtitle(consensusOf(beyond->texts), consensusOf(whole.texts)));
}

// A partial reading or a misreading becomes part of its whole, which may go on after it.
void absorbPartialReadings(std::vector<Run>& runs, std::span<const OcrReading> pictures)
{
    std::vector<Run> kept;
    for (std::size_t at = 0; at < runs.size(); ++at) {
        Run& run = runs[at];
        Run* last = kept.empty() ? nullptr : &kept.back();
        const Run* next = at + 1 < runs.size() ? &runs[at + 1] : nullptr;
        const Run* beforeLast = kept.size() > 1 ? &kept[kept.size() - 2] : nullptr;
        if (last && explains(*last, run) && !isLineOfItsOwnBeside(run, *last, next, pictures)) {
            last->end = run.end;
        } else if (last && explains(run, *last)
                   && !isLineOfItsOwnBeside(*last, run, beforeLast, pictures)) {
            beginAt(run, *last);
            *last = std::move(run);
        } else if (last && areOneSubtitle(*last, run)) {
            last->end = run.end;
            last->fadesFrom = run.fadesFrom;
            last->fadesUntil = run.fadesUntil;
            last->texts.append(run.texts);
            last->votes.append(run.votes);
        } else {
            kept.push_back(std::move(run));
        }
    }
    runs = std::move(kept);
}

// Over a bright wall, as one of bricks whose pale mortar runs through the letters, a subtitle may
// be read rightly in every picture of its time, yet never surely. Scenery read unsurely is a few
// signs ("由四", "XN"), more lines than a subtitle holds, or words that change from one reading
// to the next as the picture moves ("Files ay at", then "age Me ic"); a line that reads as a
// sentence, alike in two readings or more and in pictures on end for as long as a line is held,
// is the subtitle. A picture that was not read itself repeats the one before it, and vouches for
// nothing.
constexpr int kFewestReadingsOfAnUnsureLine = 2;
constexpr qsizetype kMostLinesOfASubtitle = 2;
constexpr int kLeastLettersOfAnUnsureSentence = 6;
constexpr int kLeastWordsOfAnUnsureSentence = 2;
// Fine texture, as grain on leaves or rings, reads as runs of two or three strokes ("ee ae ee",
// "Ill lil"), alike from one grainy picture to the next; a sentence has a longer word.
constexpr int kLeastLettersOfTheLongestWord = 4;
constexpr int kLeastIdeographsOfAnUnsureSentence = 4;

// A line of words, or of ideographs most of which differ and few of which are a bar: the bars of
// a picture, as a page of print or the mortar of a wall shows them, read as 一 over and over
// ("一几蒜一二 CA 二圭一").
constexpr QChar kBar(0x4E00);
constexpr int kFewestIdeographsPerBar = 4;

bool readsAsASentence(const QString& line)
{
    const int ideographs = ideographCount(line);
    if (ideographs > 0) {
        QSet<QChar> distinct;
        for (const QChar c : line)
            if (isIdeograph(c.unicode()))
                distinct.insert(c);
        return ideographs >= kLeastIdeographsOfAnUnsureSentence
               && 2 * std::ssize(distinct) > ideographs
               && kFewestIdeographsPerBar * line.count(kBar) <= ideographs;
    }
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    const auto letters = std::ranges::count_if(line, [](QChar c) { return c.isLetter(); });
    const auto lettersOf = [](const QString& word) {
        return std::ranges::count_if(word, [](QChar c) { return c.isLetter(); });
    };
    const auto wordsOfLetters =
        std::ranges::count_if(words, [&](const QString& word) { return lettersOf(word) > 0; });
    const bool hasALongWord = std::ranges::any_of(words, [&](const QString& word) {
        return lettersOf(word) >= kLeastLettersOfTheLongestWord;
    });
    return letters >= kLeastLettersOfAnUnsureSentence
           && wordsOfLetters >= kLeastWordsOfAnUnsureSentence && hasALongWord;
}

// The lines of what a picture read unsurely that read as sentences.
QString sentencesOf(const QString& unsure)
{
    QStringList kept = unsure.split('\n', Qt::SkipEmptyParts);
    kept.removeIf([](const QString& line) { return !readsAsASentence(line); });
    return kept.size() <= kMostLinesOfASubtitle ? kept.join('\n') : QString();
}

// Each run of pictures on end that read no line surely and the same sentences unsurely, held for
// as many pictures as a line is, takes those as its text. Beside a picture that read its line
// surely, such a run is that line rising, fading or lost for a moment, which the runs of the cue
// builder judge; but where it reads fewer of its lines, it is those lines shown on their own.
void takeHeldUnsureSentences(std::vector<OcrReading>& pictures)
{
    std::vector<QString> sentences;
    for (const OcrReading& picture : pictures)
        sentences.push_back(picture.text.isEmpty() ? sentencesOf(picture.unsure) : QString());
    const auto isBesideItsLine = [&](std::size_t picture, std::size_t line) {
        return line < pictures.size() && !pictures[line].text.isEmpty()
               && (std::max(pictures[picture].start, pictures[line].start)
                   - std::min(pictures[picture].end, pictures[line].end))
                      <= kLargestGap
               && sentences[picture].count('\n') == pictures[line].text.count('\n')
               && readsAlike(sentences[picture], pictures[line].text);
    };
    for (std::size_t from = 0; from < pictures.size();) {
        std::size_t to = from + 1;
        while (!sentences[from].isEmpty() && to < pictures.size() && !sentences[to].isEmpty()
               && pictures[to].start - pictures[to - 1].end <= kLargestGap
               && isSameSubtitle(sentences[to], sentences[to - 1]))
            ++to;
        const auto readings = std::count_if(
            pictures.begin() + std::ptrdiff_t(from), pictures.begin() + std::ptrdiff_t(to),
            [](const OcrReading& picture) { return picture.isRead; });
        const bool isHeld = !sentences[from].isEmpty() && to - from >= kFewestPicturesOfAHeldLine
                            && readings >= kFewestReadingsOfAnUnsureLine
                            && !isBesideItsLine(from, from - 1) && !isBesideItsLine(to - 1, to);
        for (std::size_t at = from; isHeld && at < to; ++at)
            pictures[at].text = sentences[at];
        from = to;
    }
}

}  // namespace

bool isSameSubtitle(const QString& a, const QString& b)
{
    const QString first = lettersOf(a);
    const QString second = lettersOf(b);
    // Among ideographs, a reading that differs from a line in a third of its signs or fewer and
    // ends in a stop the line lacks is a picture that lost a sign or two of it and read a speck
    // beside it as the stop ("在门口见面。" of "我们在门口见面"); a reply is shorter.
    return distance(first, second)
               <= kLargestDifference * double(std::max(first.size(), second.size()))
           && (ideographCount(first) > 0 || ideographCount(second) > 0
               || (!isReplyWithin(a, b) && !isReplyWithin(b, a)));
}

std::vector<OcrReading> mergeReadings(const std::vector<OcrReading>& readings)
{
    std::vector<Run> runs;
    // The pictures in a row, since the last that showed nothing, that show one line faintly where
    // nothing was read surely: where that line is read next, it rose in them.
    std::optional<OcrReading> rising;
    // The pictures on end just before this one that read nothing surely but something unsurely:
    // those next to the line read after them that read like it may show it.
    std::vector<OcrReading> unsureBefore;
    for (const OcrReading& reading : withLinesOfFaintLooks(readings)) {
        const auto& [start, end, text, unsure, faint, isRead, isReadStretched] = reading;
        const Duration lastSeen =
            runs.empty() ? Duration{} : std::max(runs.back().end, runs.back().maybeUntil);
        const bool followsRising = rising && start - rising->end <= kLargestGap;
        if (text.isEmpty()) {
            if (unsure.isEmpty())
                unsureBefore.clear();
            else
                unsureBefore.push_back(reading);
            if (!faint.isEmpty() && !runs.empty() && start - runs.back().end <= kLargestGap
                && isSameSubtitle(faint, runs.back().texts.last())) {
                runs.back().end = end;  // fading
                continue;
            }
            if (faint.isEmpty())
                rising.reset();
            else if (followsRising && isSameSubtitle(rising->faint, faint))
                rising->end = end;
            else
                rising = reading;
            if (!runs.empty() && start - lastSeen <= kLongestLoss
                && mayShow(unsure, runs.back().texts.last()))
                runs.back().maybeUntil = end;
            if (Run* const line = runs.empty() ? nullptr : &runs.back();
                line && readsAlike(unsure, line->texts.last())) {
                const Duration from = line->fadesUntil > line->end ? line->fadesUntil : line->end;
                if (start - from <= kLargestGap) {
                    if (from == line->end)
                        line->fadesFrom = line->end;
                    line->fadesUntil = end;
                }
            }
            continue;
        }
        if (runs.empty() || start - lastSeen > kLongestLoss
            || !isSameSubtitle(runs.back().texts.last(), text)) {
            const bool rose = followsRising
                              && (isSameSubtitle(rising->faint, text)
                                  || (!faint.isEmpty() && isSameSubtitle(rising->faint, faint)));
            runs.push_back({.start = rose ? rising->start : start, .faint = faint});
            for (auto at = unsureBefore.rbegin(); at != unsureBefore.rend(); ++at) {
                const Duration next = runs.back().risesFrom.value_or(runs.back().start);
                if (next - at->end > kLargestGap || !readsAlike(at->unsure, text))
                    break;
                runs.back().risesFrom = at->start;
                runs.back().risesUntil = runs.back().start;
            }
            for (auto at = unsureBefore.rbegin(); at != unsureBefore.rend(); ++at) {
                const Duration next = runs.back().maybeFrom.value_or(start);
                if (next - at->end > kLargestGap || !mayShow(at->unsure, text))
                    break;
                runs.back().maybeFrom = at->start;
            }
        }
        unsureBefore.clear();
        rising.reset();
        runs.back().end = end;
        runs.back().texts.append(text);
        if (isRead)
            runs.back().votes.append(text);
    }

    joinNoisyStretches(runs);
    absorbChainsOfPieces(runs);
    absorbLoneMisreadings(runs);
    joinBriefLinesReadTwice(runs);
    absorbWorseReadings(runs);
    absorbMisreadingsBetween(runs);
    absorbPartialReadings(runs, readings);
    dropPiecesBesideHeldLines(runs);

    std::vector<OcrReading> merged;
    merged.reserve(runs.size());
    for (std::size_t at = 0; at < runs.size(); ++at) {
        const Run& run = runs[at];
        Duration end = run.end;
        if (run.fadesFrom == end && run.fadesUntil > end)
            end = at + 1 < runs.size() ? std::min(run.fadesUntil, runs[at + 1].start)
                                       : run.fadesUntil;
        Duration start = run.start;
        if (run.risesFrom && run.risesUntil == start)
            start = at > 0 ? std::max(*run.risesFrom, merged.back().end) : *run.risesFrom;
        merged.push_back({start, end, textOf(withoutWorseReadings(votesOf(run)))});
    }
    return merged;
}

std::vector<Cue> cuesOfPictures(std::vector<OcrReading> pictures)
{
    takeHeldUnsureSentences(pictures);
    std::vector<OcrReading> merged = mergeReadings(pictures);
    const auto isHeld = [&](const OcrReading& reading) {
        return !reading.text.isEmpty()
               && std::ranges::count_if(pictures, [&](const OcrReading& picture) {
                      return !picture.text.isEmpty() && picture.start >= reading.start
                             && picture.end <= reading.end;
                  }) >= kFewestPicturesOfAHeldLine;
    };
    if (std::ranges::none_of(merged, isHeld))
        merged.clear();
    QStringList texts;
    for (const OcrReading& reading : merged)
        texts.append(reading.text);
    texts = withoutStrayIdeographs(std::move(texts));
    for (qsizetype at = 0; at < texts.size(); ++at)
        merged[std::size_t(at)].text = texts[at];
    return cuesOf(merged);
}

std::vector<Cue> cuesOf(const std::vector<OcrReading>& readings)
{
    std::vector<Cue> cues;
    for (const OcrReading& reading : readings) {
        if (!reading.text.isEmpty())
            cues.push_back({.index = int(cues.size()),
                            .start = reading.start,
                            .end = reading.end,
                            .rawText = reading.text,
                            .plainText = reading.text});
    }
    return cues;
}

}  // namespace vl
