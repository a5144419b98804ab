#include "vl_ocr/cue_runs.h"

#include "vl_core/cjk.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/cue_run_measures.h"
#include "vl_ocr/cue_texts.h"

#include <map>
#include <numeric>

namespace vl::cue_runs {
namespace {

using namespace cue_texts;

// A stretch this short that reads like most of its neighbour's signs, in about as many, is that
// line misread: two lines that follow each other seldom share half their signs.
constexpr Duration kLongestMisreading = 1s;
constexpr double kLargestMisreadShare = 1.0 / 2;
constexpr double kLargestLengthChange = 1.0 / 4;
// But a short line often differs from the next in half its signs, as "好的。" from "好吧。", or
// "I'm fine." from "I'm here.": only so many signs in common tell a misreading.
constexpr int kLeastSharedSigns = 4;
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
// A picture in which a line of letters rises or fades over a busy picture reads pieces of its
// words, three quarters of its letters or more in their order, with letters that the picture makes
// amid them ("t ok like" as "It looks like rain, doesn't it?" rises). A reply of its own beside the
// line seldom keeps so many of the line's letters in order, unless it is made of the line's words.
constexpr double kLeastLettersOfABrokenCopy = 3.0 / 4;
// The piece of a line that such a picture shows is a stretch of it, whose letters the reading keeps
// within twice their number, while a reply of its own whose letters the line happens to hold in
// order finds them far apart ("Sure" in "Is that your final answer?").
constexpr qsizetype kLongestStretchPerLetterOfABrokenCopy = 2;
// Letters rise and fade in a picture or two.
constexpr qsizetype kMostPicturesOfABrokenCopy = 2;
// A brief reply read over a picture that changes behind it differs from one reading to the next in
// a letter or so.
constexpr int kMostLettersOfAVariant = 1;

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

// Whether `part` is a brief misreading of its neighbour `whole`.
bool isMisreading(const Run& part, const Run& whole)
{
    const QString text = consensusOf(part.texts);
    return areAdjacent(part, whole) && part.end - part.start <= kLongestMisreading
           && part.end - part.start < whole.end - whole.start
           && std::ranges::any_of(whole.texts, std::bind_front(resembles, text));
}

// Of the signs of the longer text, the share that the other has in the same order, if there are
// enough of them. Between lines of ideographs only those count: letters and numbers read amid
// them are specks of the picture ("“孩予伺在院驰里时7" as "孩子们在院子里玩。" rises).
double likenessOf(const QString& a, const QString& b)
{
    const bool ofIdeographs = ideographCount(a) > 0 && ideographCount(b) > 0;
    const QStringList first = ofIdeographs ? ideographsOf(a) : signsOf(a);
    const QStringList second = ofIdeographs ? ideographsOf(b) : signsOf(b);
    const auto longer = std::max(first.size(), second.size());
    const int shared = sharedInOrder(first, second);
    if (shared < kLeastLoneSharedSigns
        || std::abs(first.size() - second.size()) > kLargestLengthChange * double(longer))
        return 0;
    return shared / double(longer);
}

// Whether `part` is its neighbour `whole` read without one of its lines or more, as happens over a
// busy picture, however often, and also after the whole was lost for a picture or so. Each line
// left is read as one of the whole's, or misread in less than half its signs. The whole shows its
// lines in most of its pictures: a line that one picture of a few reads above or below the line
// is a shape of the busy picture ("第一" over "这是我第一次来这里。"), not one that the pictures of
// the part lost.
bool isPartialReading(const Run& part, const Run& whole)
{
    const QStringList lines = consensusOf(whole.texts).split('\n');
    const QStringList partLines = consensusOf(part.texts).split('\n');
    const auto showsEveryLine = [&](const QString& text) {
        return text.count('\n') + 1 >= lines.size();
    };
    return gapBetween(part, whole) <= kLongestLoss && partLines.size() < lines.size()
           && 2 * std::ranges::count_if(whole.texts, showsEveryLine) > whole.texts.size()
           && std::ranges::all_of(partLines, [&](const QString& line) {
                  return std::ranges::any_of(lines, [&](const QString& shown) {
                      return isSameSubtitle(line, shown)
                             || likenessOf(line, shown) >= kLeastLoneShare;
                  });
              });
}

// Whether `part` is its neighbour `whole`, a line, read without its end or its start, however
// often: where the engine loses the end of a thin line in one picture, the pictures like it take
// that reading, while one that differs reads it whole ("It looks like rain" beside "It looks like
// rain, doesn't it?").
bool isLineReadWithoutAnEnd(const Run& part, const Run& whole)
{
    return gapBetween(part, whole) <= kLongestLoss
           && whole.end - whole.start < part.end - part.start
           && isReadWholeIn(consensusOf(part.texts), consensusOf(whole.texts));
}

// The likeness of two runs' texts; none for runs that do not meet.
double likeness(const Run& part, const Run* whole)
{
    if (!whole || !areAdjacent(part, *whole))
        return 0;
    return likenessOf(consensusOf(part.texts), consensusOf(whole->texts));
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

}  // namespace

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

bool areOneSubtitle(const Run& a, const Run& b)
{
    const QString first = consensusOf(a.texts);
    const QString second = consensusOf(b.texts);
    // A line that is taken down and shown again is read unsurely as it fades and as it rises; one
    // that is lost over a busy picture may be read so only as it comes back.
    const bool isLost = b.maybeFrom && b.start > a.end && a.maybeUntil < a.end;
    const Duration gap = isLost ? std::max(*b.maybeFrom, a.end) - a.end : gapBetween(a, b);
    const bool isLong =
        std::min(signsOf(first).size(), signsOf(second).size()) >= kLeastSharedSigns;
    return (gap <= kLongestLoss || (isLong && gap <= kLongestLossOfALongLine)) && readOneLine(a, b);
}

bool isLoneMisreading(const Run& part, const Run* whole, const Run* other)
{
    const double share = likeness(part, whole);
    return part.texts.size() == 1 && whole->texts.size() > 1 && share >= kLeastLoneShare
           && share >= likeness(part, other);
}

namespace {

// Whether `text` is a reply made of words of `line`, told from a piece of it by the capital it
// begins with where the line has none. Ideographs have no capitals, and a piece of a line of them
// that fades or rises is read with a speck beside it as a stop often enough ("卖了." as
// "我叔叔三月把农场卖了" fades) that only a question or a cry, whose marks no speck makes, is
// told so ("看完了？" after "这本书我已经看完了").
bool isReplyOfItsOwnWithin(const QString& text, const QString& line)
{
    static const QString kMarksOfAQuestionOrACry = QStringLiteral("?!？！");
    const QString read = text.trimmed();
    return !line.isEmpty() && !read.isEmpty()
           && (ideographCount(line) == 0 || kMarksOfAQuestionOrACry.contains(read.back()))
           && isReplyWithin(text, line);
}

}  // namespace

bool isFadingPart(const Run& part, const Run& whole, const Run* next)
{
    const bool isStillShown =
        whole.maybeUntil > whole.end && part.start - whole.maybeUntil <= kLargestGap;
    if (part.texts.size() != 1 || whole.texts.size() < 2
        || !(areAdjacent(whole, part) || isStillShown) || (next && areAdjacent(part, *next)))
        return false;
    const QString text = consensusOf(part.texts);
    const QString line = consensusOf(whole.texts);
    const QStringList signs = signsOf(text);
    const QStringList wholeSigns = signsOf(line);
    return signs.size() >= (isStillShown ? 1 : 2) && signs.size() < wholeSigns.size()
           && !std::ranges::search(wholeSigns, signs).empty() && !isReplyOfItsOwnWithin(text, line);
}

namespace {

// Whether `text`, a reading of one picture beside `line`, a line of letters, is that line rising or
// fading over a busy picture, read as a broken copy of it: three quarters of its letters or more
// are those of a stretch of the line, in their order, and more of them than its other neighbour's,
// `other`, it holds far fewer letters than the line, and some of its words are none of the line's
// but pieces of them, while a reply of its own is read in words of its own ("maybe." before "Let
// me carry the last box.").
bool isBrokenCopyOfLetters(const QString& text, const QString& line, const QString& other)
{
    const QStringList letters = lettersIn(text);
    const QStringList shown = lettersIn(line);
    const QStringList lineWords = signsOf(line);
    const qsizetype stretch = kLongestStretchPerLetterOfABrokenCopy * letters.size();
    int shared = 0;
    for (qsizetype at = 0; at == 0 || at + stretch <= shown.size(); ++at)
        shared = std::max(shared, sharedInOrder(letters, shown.mid(at, stretch)));
    return letters.size() >= kLeastBlendedLetters
           && double(letters.size()) <= kMostLettersOfAPart * double(shown.size())
           && shared >= kLeastLettersOfABrokenCopy * double(letters.size())
           && shared > sharedInOrder(letters, lettersIn(other)) && !readsAsALineOfItsOwn(text)
           && !isMadeOfWordsOfItsOwn(text, line, other)
           && std::ranges::any_of(signsOf(text),
                                  [&](const QString& word) { return !lineWords.contains(word); });
}

}  // namespace

bool isBrokenCopy(const Run& part, const Run* line, const Run* other)
{
    if (!line || part.texts.isEmpty() || !areAdjacent(part, *line))
        return false;
    const QString text = consensusOf(line->texts);
    const bool isOnAPause = !other || !areAdjacent(part, *other);
    if (ideographCount(text) == 0) {
        const QString otherText = isOnAPause ? QString() : consensusOf(other->texts);
        return part.texts.size() <= kMostPicturesOfABrokenCopy
               && std::ranges::all_of(part.texts, [&](const QString& read) {
                      return isBrokenCopyOfLetters(read, text, otherText);
                  });
    }
    if (part.texts.size() != 1)
        return false;
    // A reply in two languages whose line of letters shares no word with the line beside it is a
    // translation of its own, whatever sign it shares ("十个" over "Ten." after
    // "十一点以前一定要到" over "Be there before eleven.", "要" over "Yes." before "不要再等了"
    // over "Don't wait any more."): the rise of a pair shows the pair's own words under its signs,
    // read well or broken. One that shares some is told by its ideographs alone, as the words a
    // rise breaks are no line's.
    const bool isPair = isReplyInTwoLanguages(part.texts.first());
    const auto wordsOf = [](const QString& of) {
        QStringList words = signsOf(of);
        words.removeIf([](const QString& sign) { return isIdeograph(sign.front().unicode()); });
        return words;
    };
    if (isPair && sharedInOrder(wordsOf(part.texts.first()), wordsOf(text)) == 0)
        return false;
    const auto signsIn = [&](const QString& of) { return isPair ? ideographsOf(of) : signsOf(of); };
    const QStringList shown = signsIn(text);
    const QStringList signs = signsIn(part.texts.first());
    if (ideographCount(text) < kLeastSharedSigns || signs.isEmpty())
        return false;
    const int shared = sharedInOrder(signs, shown);
    const int sharedWithOther =
        isOnAPause ? 0 : sharedInOrder(signs, signsIn(consensusOf(other->texts)));
    if (shared == 0 || shared <= sharedWithOther)
        return false;
    if (!part.faint.isEmpty() && isSameSubtitle(part.faint, text))
        return shared >= kLeastSignsOfAFaintCopy;
    // A reply of two ideographs often shares a common one with a line beside it ("你好" before
    // "…你来不来", "是我。" before "我们…"): a copy that shares a single ideograph with its line
    // begins as the line begins, or has only specks of the picture beside it.
    const bool sharesEnough =
        shared > 1 || ideographCount(part.texts.first()) <= 1 || signs.first() == shown.first();
    const bool isBroken = sharesEnough && shared < signs.size() && 2 * shared >= signs.size();
    const bool isBesideABriefLine = line->texts.size() == 1 && isOnAPause;
    if (double(signs.size()) <= kMostLettersOfAPart * double(shown.size()))
        return isBroken || isBesideABriefLine;
    // Between a pause and the line, the picture of its rise or fall may read it whole, in as many
    // signs as it holds, half of them misread ("那冢版馆的采太戌" before "那家饭馆的菜太咸了"),
    // while a brief line of its own so long ends in its stop.
    return isBroken && isOnAPause && signs.size() >= kLeastSharedSigns
           && signs.size() <= shown.size() && !readsAsALineOfItsOwnBeside(part.texts.first(), text);
}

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
    const QString& text = part.texts.first();
    const QString first = shown(before);
    const QString second = shown(after);
    // A reply is read in words of its own, which the picture of a change seldom holds, whatever
    // letters of its neighbours stand about where theirs do ("yes." between "Are you sure?" and
    // "Then let's go."), or in a neighbour's words with a capital and a stop where it has none
    // ("Wait." after "Tell the driver to wait outside.").
    if (isMadeOfWordsOfItsOwn(text, first, second) || isReplyOfItsOwnWithin(text, first)
        || isReplyOfItsOwnWithin(text, second))
        return false;
    if (blendsLetters(text, first, second))
        return true;
    // Where one line of letters fades as the next rises, the picture between shows little of
    // either, and its letters stand where theirs do ("1st n." between "Listen!" and "Idris never
    // learned to swim."); a reply said between them is read from its start, as a line begins.
    const int blended = blendedLetters(text, first, second);
    return !first.isEmpty() && !second.isEmpty() && ideographCount(first) == 0
           && ideographCount(second) == 0 && !beginsAsALine(text) && blended >= kLeastBlendedLetters
           && blended >= kLeastBlendedShare * double(lettersOf(text).size());
}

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

bool goesOnNoisyStretch(const Run& stretch, const Run& next)
{
    return next.texts.size() == 1 && isEachReadOnce(stretch.texts)
           && next.start - std::max(stretch.end, stretch.maybeUntil) <= kLongestLoss
           && std::ranges::any_of(stretch.texts, [&](const QString& text) {
                  return likenessOf(next.texts.first(), text) >= kLeastLoneShare;
              });
}

bool isFaintPart(const Run& part, const Run* line)
{
    if (!line || part.texts.size() != 1 || part.faint.isEmpty() || !areAdjacent(part, *line))
        return false;
    const QString shown = lettersOf(consensusOf(line->texts));
    const QString letters = inScriptOf(lettersOf(part.texts.first()), shown);
    return isSameSubtitle(part.faint, consensusOf(line->texts)) && !letters.isEmpty()
           && letters.size() < shown.size() && isInOrderIn(letters, shown);
}

bool isFaintPieceBesideAPause(const Run& part, const Run* line, const Run* other)
{
    if (!line || part.texts.size() != 1 || part.faint.isEmpty() || !areAdjacent(part, *line)
        || (other && areAdjacent(part, *other)))
        return false;
    const QString& text = part.texts.first();
    const QString shown = lettersOf(consensusOf(line->texts));
    const QString letters = inScriptOf(lettersOf(text), shown);
    return isSameSubtitle(part.faint, consensusOf(line->texts)) && !letters.isEmpty()
           && letters.size() < shown.size() && !readsAsALineOfItsOwnBeside(text, shown);
}

bool isCutPart(const Run& part, const Run* line)
{
    return line && part.texts.size() == 1 && line->texts.size() > 1
           && gapBetween(part, *line) <= kLongestLoss
           && std::ranges::any_of(line->texts, std::bind_front(isCutStretchOf, part.texts.first()));
}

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

bool isReadAgainAfterMisreadings(const Run& line, std::span<const Run> between, const Run& again)
{
    const QString first = consensusOf(line.texts);
    const auto pictures = [](const Run& run) { return run.texts.size(); };
    const auto misread =
        std::accumulate(between.begin(), between.end(), qsizetype(0),
                        [&](qsizetype sum, const Run& run) { return sum + pictures(run); });
    // A line of several signs read alike in a single picture on either side of one that reads a
    // few signs of its own is the line lost for an instant: over a bright picture that moves, a
    // light face is read whole in every other picture and as pieces of the picture between.
    const auto isFewSigns = [&](const Run& run) {
        return 2 * signsOf(consensusOf(run.texts)).size() < signsOf(first).size();
    };
    const bool isOneShowing = pictures(line) + pictures(again) >= kFewestPicturesOfAHeldLine
                              || (misread == 1 && isFewSigns(between.front())
                                  && isSameSubtitle(first, consensusOf(again.texts)));
    return !between.empty() && misread <= kMostMisreadPictures && isOneShowing
           && signsOf(first).size() >= kLeastSharedSigns
           && gapBetween(line, again) <= kLongestLossOfALongLine && readOneLine(line, again);
}

bool explains(const Run& whole, const Run& part)
{
    return isPartialReading(part, whole) || isLineReadWithoutAnEnd(part, whole)
           || isMisreading(part, whole);
}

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

}  // namespace vl::cue_runs
