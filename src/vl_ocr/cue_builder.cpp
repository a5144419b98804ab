#include "vl_ocr/cue_builder.h"

#include "vl_core/cjk.h"
#include "vl_ocr/cue_texts.h"
#include "vl_ocr/faint_lines.h"

#include <map>
#include <numeric>
#include <optional>
#include <span>

namespace vl {
namespace {

using namespace cue_texts;

// Of the signs of the longer: a short line of ideographs, over a busy picture, is often misread in
// two of its six.
constexpr double kLargestDifference = 1.0 / 3;
constexpr Duration kLargestGap = 100ms;
// A line is seldom taken down and shown again so soon, while over a busy picture the engine often
// loses it in a picture or two.
constexpr Duration kLongestLoss = 400ms;
// A stretch this short that reads like most of its neighbour's signs, in about as many, is that
// line misread: two lines that follow each other seldom share half their signs.
constexpr Duration kLongestMisreading = 1s;
constexpr double kLargestMisreadShare = 1.0 / 2;
constexpr double kLargestLengthChange = 1.0 / 4;
// But a short line often differs from the next in half its signs, as "好的。" from "好吧。", or
// "I'm fine." from "I'm here.": only so many signs in common tell a misreading.
constexpr int kLeastSharedSigns = 4;
// Over a busy picture a line is often misread in a single picture of its own, most of all where
// it gives way to the next and the picture's specks weigh most. Such a reading keeps half the
// line's signs or more, in their order and about their number. Two lines that follow each other
// seldom do, unless they are long, and a line shown so briefly is rarely long; but two short ones
// often share a sign or two.
constexpr double kLeastLoneShare = 1.0 / 2;
constexpr int kLeastLoneSharedSigns = 3;
// Where one line gives way to another, or rises out of nothing or fades into it, a picture whose
// frames show both is read as a blend of their letters, each where its line has it: most of its
// letters stand in order where one of the two lines has them, within a few signs of the place,
// three or more. Two lines of their own seldom share so many letters in their places, unless they
// are short: "Yes" has two where "Put the keys down" has them.
constexpr double kLeastBlendedShare = 2.0 / 3;
constexpr int kLeastBlendedLetters = 3;
// A picture beside that of a brief line's peak, as the line rises or fades, reads two thirds of
// its letters or fewer.
constexpr double kMostLettersOfAPart = 2.0 / 3;
// Where one line gives way straight to the next, the picture between them shows most of one of
// them, while a brief reply said between two lines holds far fewer letters than the longer, and
// a few of them are bound to stand where one of the two has them ("Yes." between "Are you sure?"
// and "Then let's go.").
constexpr double kLeastChangeLength = 1.0 / 2;
// Over a busy picture a held line may be lost for longer, in two pictures or three on end. A brief
// reply is often said twice with a breath between, but a line of several words or ideographs is
// seldom shown again, the same, so soon.
constexpr Duration kLongestLossOfALongLine = 1s;
// Two readings that keep two thirds of the shorter one's signs, in order, and five signs or more,
// read one line: two lines that follow each other seldom share so many, while a brief reply that
// shares a few signs with its neighbour ("我们周末见" after "我们周末去爬山") is short.
constexpr double kLeastKeptShare = 2.0 / 3;
constexpr int kLeastSignsKept = 5;
// A brief reply read over a picture that changes behind it differs from one reading to the next in
// a letter or so.
constexpr int kMostLettersOfAVariant = 1;
// A film of subtitles holds some of its lines for a second or more, and each is read in most of
// the pictures of its time. Over a busy picture without them the engine may read a sign or two
// of scenery in a picture here and there, and now and then the same in two pictures on end, but
// seldom so in three.
constexpr int kFewestPicturesOfAHeldLine = 3;
// How many pictures on end a held line may be misread in, each otherwise, amid its readings.
constexpr qsizetype kMostMisreadPictures = 2;

struct Run {
    Duration start;
    Duration end;
    QStringList texts;
    // Until when it may have been read without confidence after its last sure reading.
    Duration maybeUntil = {};
    // The line of a neighbour that its one picture shows faintly.
    QString faint = {};
    // Whether a picture beside its one reading showed it in part, as a brief line rising or
    // fading: the reading is no blend of its neighbours, whose letters it may share.
    bool isShownInPart = false;
};

Duration gapBetween(const Run& a, const Run& b)
{
    return std::max(a.start, b.start) - std::min(a.end, b.end);
}

bool areAdjacent(const Run& a, const Run& b)
{
    return gapBetween(a, b) <= kLargestGap;
}

// Whether `text` could be a misreading of `line`, in more of its signs than a reading of the whole
// subtitle would be.
bool resembles(const QString& text, const QString& line)
{
    const QString first = lettersOf(text);
    const QString second = lettersOf(line);
    const auto longer = std::max(first.size(), second.size());
    const int apart = distance(first, second);
    return std::abs(first.size() - second.size()) <= kLargestLengthChange * double(longer)
           && apart <= kLargestMisreadShare * double(longer) && longer - apart >= kLeastSharedSigns;
}

// Whether two readings share most of the signs of the shorter, in their order, and enough of
// them that two lines of their own seldom do. Over a busy picture each picture of a held line reads
// it with pieces of the picture beside it and inside it ("1 -二站二我人还有 I 分部" and
// "我人还有上分"), so that the readings differ in length and in many signs, but keep the line's
// signs in order.
bool keepSignsOfOneLine(const QString& a, const QString& b)
{
    const QStringList first = signsOf(a);
    const QStringList second = signsOf(b);
    const int shared = sharedInOrder(first, second);
    const auto shorter = std::min(first.size(), second.size());
    return shared >= kLeastSignsKept && shared >= kLeastKeptShare * double(shorter)
           && shared < shorter;
}

// Whether two runs read one line, alike or, where one of them reads otherwise in every picture,
// each with pieces of the picture.
bool readOneLine(const Run& a, const Run& b)
{
    return isSameSubtitle(consensusOf(a.texts), consensusOf(b.texts))
           || ((isEachReadOnce(a.texts) || isEachReadOnce(b.texts))
               && std::ranges::any_of(a.texts, [&](const QString& text) {
                      return std::ranges::any_of(b.texts,
                                                 std::bind_front(keepSignsOfOneLine, text));
                  }));
}

bool areOneSubtitle(const Run& a, const Run& b)
{
    const QString first = consensusOf(a.texts);
    const QString second = consensusOf(b.texts);
    const Duration gap = gapBetween(a, b);
    const bool isLong =
        std::min(signsOf(first).size(), signsOf(second).size()) >= kLeastSharedSigns;
    return (gap <= kLongestLoss || (isLong && gap <= kLongestLossOfALongLine)) && readOneLine(a, b);
}

// Whether `part` is a brief misreading of its neighbour `whole`.
bool isMisreading(const Run& part, const Run& whole)
{
    const QString text = consensusOf(part.texts);
    return areAdjacent(part, whole) && part.end - part.start <= kLongestMisreading
           && part.end - part.start < whole.end - whole.start
           && std::ranges::any_of(whole.texts, std::bind_front(resembles, text));
}

// Of the signs of the longer text, the share that the other has in the same order, if there are
// enough of them.
double likenessOf(const QString& a, const QString& b)
{
    const QStringList first = signsOf(a);
    const QStringList second = signsOf(b);
    const auto longer = std::max(first.size(), second.size());
    const int shared = sharedInOrder(first, second);
    if (shared < kLeastLoneSharedSigns
        || std::abs(first.size() - second.size()) > kLargestLengthChange * double(longer))
        return 0;
    return shared / double(longer);
}

// Whether `part` is its neighbour `whole` read without one of its lines or more, as happens over a
// busy picture, however often, and also after the whole was lost for a picture or so. Each line
// left is read as one of the whole's, or misread in less than half its signs.
bool isPartialReading(const Run& part, const Run& whole)
{
    const QStringList lines = consensusOf(whole.texts).split('\n');
    const QStringList partLines = consensusOf(part.texts).split('\n');
    return gapBetween(part, whole) <= kLongestLoss && partLines.size() < lines.size()
           && std::ranges::all_of(
               partLines,
               [&](const QString& line) {
                   return std::ranges::any_of(lines, [&](const QString& shown) {
                       return isSameSubtitle(line, shown)
                              || likenessOf(line, shown) >= kLeastLoneShare;
                   });
               });
}

// The likeness of two runs' texts; none for runs that do not meet.
double likeness(const Run& part, const Run* whole)
{
    if (!whole || !areAdjacent(part, *whole))
        return 0;
    return likenessOf(consensusOf(part.texts), consensusOf(whole->texts));
}

// Whether `part`, a single picture, is its neighbour `whole` misread, and more like it than the
// neighbour on its `other` side. Amid readings of one line both are alike.
bool isLoneMisreading(const Run& part, const Run* whole, const Run* other)
{
    const double share = likeness(part, whole);
    return part.texts.size() == 1 && whole->texts.size() > 1 && share >= kLeastLoneShare
           && share >= likeness(part, other);
}

// Whether `part`, a single picture after `whole` and before a pause, shows only a stretch of its
// signs: where a line gives way to nothing, its last picture is made of frames that show it and
// frames that do not, and only the part of it over a dark stretch of the picture stands out. Where
// the line was read unsurely right up to the picture, it was still shown, and a single sign of it
// is its last showing too.
bool isFadingPart(const Run& part, const Run& whole, const Run* next)
{
    const bool isStillShown =
        whole.maybeUntil > whole.end && part.start - whole.maybeUntil <= kLargestGap;
    if (part.texts.size() != 1 || whole.texts.size() < 2
        || !(areAdjacent(whole, part) || isStillShown) || (next && areAdjacent(part, *next)))
        return false;
    const QStringList signs = signsOf(consensusOf(part.texts));
    const QStringList wholeSigns = signsOf(consensusOf(whole.texts));
    return signs.size() >= (isStillShown ? 1 : 2) && signs.size() < wholeSigns.size()
           && !std::ranges::search(wholeSigns, signs).empty();
}

// Whether `part`, a single picture beside the single picture `line`, is that brief line rising or
// fading, read in a few of its letters: a brief line that rises and fades at once between two
// others is held whole for an instant, and the picture beside the one of that instant shows it in
// part, in two thirds of its letters or fewer, most of them in its order. A picture that blends
// it with a neighbour holds letters of both, about as many as the line's.
bool isPartOfABriefLine(const Run& part, const Run* line)
{
    if (!line || part.texts.size() != 1 || line->texts.size() != 1 || !areAdjacent(part, *line))
        return false;
    const auto lettersIn = [](const QString& text) {
        QStringList letters;
        for (const QChar letter : lettersOf(text))
            letters.append(letter);
        return letters;
    };
    const QStringList letters = lettersIn(part.texts.first());
    const QStringList shown = lettersIn(line->texts.first());
    return letters.size() >= kLeastBlendedLetters
           && double(letters.size()) <= kMostLettersOfAPart * double(shown.size())
           && sharedInOrder(letters, shown) >= kLeastBlendedShare * double(letters.size());
}

// Whether `text` is a blend of `first` and `second`, or of one of them where the other is empty.
bool blendsLetters(const QString& text, const QString& first, const QString& second)
{
    const auto letters = lettersOf(text).size();
    if (!first.isEmpty() && !second.isEmpty()
        && double(letters)
               < kLeastChangeLength
                     * double(std::max(lettersOf(first).size(), lettersOf(second).size())))
        return false;
    const int blended = blendedLetters(text, first, second);
    return blended >= kLeastBlendedLetters && blended >= kLeastBlendedShare * double(letters);
}

// Whether `part`, a single picture, is a blend of its neighbours `before` and `after`, or of one
// of them rising or fading where the other side is a pause. A line of its own that a held line
// rises from, or fades into, is told by its letters in places of their own.
bool isBlend(const Run& part, const Run* before, const Run* after)
{
    const auto held = [&](const Run* run) {
        return run && areAdjacent(part, *run) && run->texts.size() > 1;
    };
    const auto shown = [&](const Run* run) {
        return run && areAdjacent(part, *run) && !isPartOfABriefLine(*run, &part)
                   ? consensusOf(run->texts)
                   : QString();
    };
    if (part.texts.size() != 1 || !(held(before) || held(after)))
        return false;
    return blendsLetters(part.texts.first(), shown(before), shown(after));
}

// Whether `part`, a single picture after the held line `before`, is a line of its own that the
// single picture `after` blends with the held line `beyond`. A brief line that rises and fades
// between two others is read in full in a picture or none, and the pictures on either side of it
// blend it with its neighbours, so that it stands in the places of the blend after it. Its own
// letters seldom stand where the lines on either side have theirs.
bool isLineBetweenBlends(const Run& part, const Run* before, const Run* after, const Run* beyond)
{
    const auto held = [](const Run* run) { return run && run->texts.size() > 1; };
    if (part.texts.size() != 1 || !held(before) || !after || after->texts.size() != 1
        || !held(beyond) || !areAdjacent(*before, part) || !areAdjacent(part, *after)
        || !areAdjacent(*after, *beyond))
        return false;
    const QString& text = part.texts.first();
    const QString first = consensusOf(before->texts);
    const QString last = consensusOf(beyond->texts);
    return !isSameSubtitle(first, last) && !blendsLetters(text, first, last)
           && blendsLetters(after->texts.first(), text, last);
}

// Whether `next`, a single picture, goes on `stretch`, a run of pictures that each read the line
// otherwise: over a picture that moves behind a line, every picture misreads other signs of it,
// and no reading of it is made twice. Each is alike one read before it in half its signs or more.
bool goesOnNoisyStretch(const Run& stretch, const Run& next)
{
    return next.texts.size() == 1 && isEachReadOnce(stretch.texts)
           && next.start - std::max(stretch.end, stretch.maybeUntil) <= kLongestLoss
           && std::ranges::any_of(stretch.texts, [&](const QString& text) {
                  return likenessOf(next.texts.first(), text) >= kLeastLoneShare;
              });
}

void joinNoisyStretches(std::vector<Run>& runs)
{
    std::vector<Run> kept;
    for (Run& run : runs) {
        if (!kept.empty() && goesOnNoisyStretch(kept.back(), run)) {
            kept.back().end = run.end;
            kept.back().maybeUntil = run.maybeUntil;
            kept.back().texts.append(run.texts);
        } else {
            kept.push_back(std::move(run));
        }
    }
    runs = std::move(kept);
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

// The letters of `text` in the script of `line`: over a busy picture, a line of ideographs that
// shows only faintly is read amid pieces of the picture, which the engine reads as letters and
// numbers too ("我 11 他名" where "我不记得他的名字" rises).
QString inScriptOf(const QString& text, const QString& line)
{
    if (ideographCount(line) == 0)
        return text;
    QString kept;
    for (const QChar c : text) {
        if (isIdeograph(c.unicode()))
            kept.append(c);
    }
    return kept;
}

// Whether `part`, a single picture, is `line` rising or fading, read in a few of its letters: its
// picture shows the line's ink faintly. A brief reply beside the line may show some of it too, as
// the frames of a picture reach into the line's, but its letters are seldom the line's in order.
bool isFaintPart(const Run& part, const Run* line)
{
    if (!line || part.texts.size() != 1 || part.faint.isEmpty() || !areAdjacent(part, *line))
        return false;
    const QString shown = lettersOf(consensusOf(line->texts));
    const QString letters = inScriptOf(lettersOf(part.texts.first()), shown);
    return isSameSubtitle(part.faint, consensusOf(line->texts)) && !letters.isEmpty()
           && letters.size() < shown.size() && isInOrderIn(letters, shown);
}

// Whether `part`, a single picture beside the held line `line`, shows only a stretch of it: where
// a line rises, fades or gives way to another, the frames of a picture show it in part, and the
// stretch of it that stands out from the picture is read, cut wherever the picture cuts it, often
// inside a word. A brief line of its own is made of whole words, even where they are its
// neighbour's too, as "Thank you." before "Thank you, Captain.".
bool isCutPart(const Run& part, const Run* line)
{
    return line && part.texts.size() == 1 && line->texts.size() > 1
           && gapBetween(part, *line) <= kLongestLoss
           && std::ranges::any_of(line->texts, std::bind_front(isCutStretchOf, part.texts.first()));
}

// Whether `text` is `line` with one of its letters read as two narrow ones, as an m is read "rn"
// or "in", and a w "vv".
bool readsOneLetterAsTwo(const QString& text, const QString& line)
{
    static const std::map<QChar, QStringList> kReadAsTwo{{u'm', {"rn", "in", "nn", "ni"}},
                                                         {u'w', {"vv"}}};
    if (text.size() != line.size() + 1)
        return false;
    qsizetype same = 0;
    while (same < line.size() && text[same] == line[same])
        ++same;
    const auto pairs = same < line.size() ? kReadAsTwo.find(line[same]) : kReadAsTwo.end();
    return pairs != kReadAsTwo.end() && pairs->second.contains(text.sliced(same, 2))
           && QStringView(text).sliced(same + 2) == QStringView(line).sliced(same + 1);
}

// Whether `part`, a single picture, is the line read on both sides of it, read a little otherwise:
// over a picture that changes behind a brief reply, each picture reads it its own way, and one
// reading of two letters may differ from the others in one of them. Two brief lines of their own
// seldom come one after the other and again, so soon.
bool isVariantBetween(const Run& part, const Run* before, const Run* after)
{
    if (!before || !after || part.texts.size() != 1 || gapBetween(*before, part) > kLongestLoss
        || gapBetween(part, *after) > kLongestLoss)
        return false;
    const QString line = consensusOf(before->texts);
    const QString text = lettersOf(part.texts.first());
    return isSameSubtitle(line, consensusOf(after->texts)) && !text.isEmpty()
           && (isSameSubtitle(part.texts.first(), line)
               || distance(text, lettersOf(line)) <= kMostLettersOfAVariant
               || readsOneLetterAsTwo(text, lettersOf(line)));
}

// A single picture that is a misreading of the run before or after it, or the fading end of the
// run before it, or the rising start of the one after it, or a stretch of either cut from it, or
// the line on both sides of it read otherwise, becomes part of that run.
void absorbLoneMisreadings(std::vector<Run>& runs)
{
    std::vector<Run> kept;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        Run& run = runs[index];
        Run* const before = kept.empty() ? nullptr : &kept.back();
        Run* const after = index + 1 < runs.size() ? &runs[index + 1] : nullptr;
        Run* const beyond = index + 2 < runs.size() ? &runs[index + 2] : nullptr;
        if (isFaintPart(run, after))
            after->start = run.start;
        else if (isFaintPart(run, before))
            before->end = run.end;
        else if (isPartOfABriefLine(run, after)) {
            after->start = run.start;
            after->isShownInPart = true;
        } else if (isPartOfABriefLine(run, before)) {
            before->end = run.end;
            before->isShownInPart = true;
        } else if (before
                   && (isLoneMisreading(run, before, after) || isFadingPart(run, *before, after)))
            before->end = run.end;
        else if (after && isLoneMisreading(run, after, before))
            after->start = run.start;
        else if (isCutPart(run, before) || isVariantBetween(run, before, after))
            before->end = run.end;
        else if (isCutPart(run, after))
            after->start = run.start;
        else if (!run.isShownInPart && isBlend(run, before, after)
                 && !isLineBetweenBlends(run, before, after, beyond))
            splitBlend(run, before, after);
        else
            kept.push_back(std::move(run));
    }
    runs = std::move(kept);
}

// Whether `line` is read again in `again`, soon enough after it that the pictures between, at most
// `kMostMisreadPictures`, are the line misread: over a busy picture, pieces of the picture may fall
// on the signs of a held line in a picture or two on end, each otherwise ("这作放服从于了" amid
// readings of "这件衣服太贵了"), while a line of several words or ideographs is seldom shown again,
// the same, so soon after another. A brief reply may be said twice about another, so it is left.
bool isReadAgainAfterMisreadings(const Run& line, std::span<const Run> between, const Run& again)
{
    const QString first = consensusOf(line.texts);
    const auto pictures = [](const Run& run) { return run.texts.size(); };
    const auto misread =
        std::accumulate(between.begin(), between.end(), qsizetype(0),
                        [&](qsizetype sum, const Run& run) { return sum + pictures(run); });
    return !between.empty() && misread <= kMostMisreadPictures
           && pictures(line) + pictures(again) >= kFewestPicturesOfAHeldLine
           && signsOf(first).size() >= kLeastSharedSigns
           && gapBetween(line, again) <= kLongestLossOfALongLine && readOneLine(line, again);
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
                kept.back().end = again.end;
                kept.back().maybeUntil = again.maybeUntil;
                kept.back().texts.append(again.texts);
                index += count;
                absorbed = true;
            }
        }
        if (!absorbed)
            kept.push_back(std::move(runs[index]));
    }
    runs = std::move(kept);
}

bool explains(const Run& whole, const Run& part)
{
    return isPartialReading(part, whole) || isMisreading(part, whole);
}

// A partial reading or a misreading becomes part of its whole, which may go on after it.
void absorbPartialReadings(std::vector<Run>& runs)
{
    std::vector<Run> kept;
    for (Run& run : runs) {
        Run* last = kept.empty() ? nullptr : &kept.back();
        if (last && explains(*last, run)) {
            last->end = run.end;
        } else if (last && explains(run, *last)) {
            run.start = last->start;
            *last = std::move(run);
        } else if (last && areOneSubtitle(*last, run)) {
            last->end = run.end;
            last->texts.append(run.texts);
        } else {
            kept.push_back(std::move(run));
        }
    }
    runs = std::move(kept);
}

// Whether the lines read without confidence may be `subtitle`, or one of its lines: over a busy
// picture a subtitle is often read so for a second or more on end, while scenery is seldom read
// as letters like it, in as many signs as a misreading keeps. Whether it was is told by what is
// read surely after them.
bool mayShow(const QString& unsure, const QString& subtitle)
{
    const QStringList lines = subtitle.split('\n');
    return std::ranges::any_of(unsure.split('\n', Qt::SkipEmptyParts), [&](const QString& line) {
        return std::ranges::any_of(lines, [&](const QString& shown) {
            return (isSameSubtitle(line, shown) && resembles(line, shown))
                   || likenessOf(line, shown) >= kLeastLoneShare;
        });
    });
}

}  // namespace

bool isSameSubtitle(const QString& a, const QString& b)
{
    const QString first = lettersOf(a);
    const QString second = lettersOf(b);
    return distance(first, second)
           <= kLargestDifference * double(std::max(first.size(), second.size()));
}

std::vector<OcrReading> mergeReadings(const std::vector<OcrReading>& readings)
{
    std::vector<Run> runs;
    // The pictures in a row, since the last that showed nothing, that show one line faintly where
    // nothing was read surely: where that line is read next, it rose in them.
    std::optional<OcrReading> rising;
    for (const OcrReading& reading : withLinesOfFaintLooks(readings)) {
        const auto& [start, end, text, unsure, faint] = reading;
        const Duration lastSeen =
            runs.empty() ? Duration{} : std::max(runs.back().end, runs.back().maybeUntil);
        const bool followsRising = rising && start - rising->end <= kLargestGap;
        if (text.isEmpty()) {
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
            continue;
        }
        if (runs.empty() || start - lastSeen > kLongestLoss
            || !isSameSubtitle(runs.back().texts.last(), text)) {
            const bool rose = followsRising
                              && (isSameSubtitle(rising->faint, text)
                                  || (!faint.isEmpty() && isSameSubtitle(rising->faint, faint)));
            runs.push_back({.start = rose ? rising->start : start, .faint = faint});
        }
        rising.reset();
        runs.back().end = end;
        runs.back().texts.append(text);
    }

    joinNoisyStretches(runs);
    absorbLoneMisreadings(runs);
    absorbMisreadingsBetween(runs);
    absorbPartialReadings(runs);

    std::vector<OcrReading> merged;
    merged.reserve(runs.size());
    for (const auto& run : runs)
        merged.push_back({run.start, run.end, textOf(run.texts)});
    return merged;
}

std::vector<Cue> cuesOfPictures(const std::vector<OcrReading>& pictures)
{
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
    return cuesOf(merged);
}

std::vector<Cue> cuesOf(const std::vector<OcrReading>& readings)
{
    std::vector<Cue> cues;
    for (const auto& [start, end, text, unsure, faint] : readings) {
        if (!text.isEmpty())
            cues.push_back({.index = int(cues.size()),
                            .start = start,
                            .end = end,
                            .rawText = text,
                            .plainText = text});
    }
    return cues;
}

}  // namespace vl
