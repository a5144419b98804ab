#include "vl_core/cjk.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/cue_run_measures.h"
#include "vl_ocr/cue_runs.h"
#include "vl_ocr/cue_texts.h"

// The rules about brief lines: a reply shown for a picture or two, the pieces of a line beside it,
// and the change from one line to another.
namespace vl::cue_runs {
namespace {

using namespace cue_texts;

// How many of the ideographs of `text` the run `line` shares in their order, where it meets `run`;
// none where it does not.
int ideographsSharedBeside(const QString& text, const Run* line, const Run& run)
{
    return line && areAdjacent(run, *line)
               ? sharedInOrder(ideographsOf(text), ideographsOf(consensusOf(line->texts)))
               : 0;
}

// Whether `letters`, those of a picture read just before the line of ideographs `shown`, are two of
// its ideographs or more on end from inside it, neither at its start nor at its end: where a line
// rises, its picture shows a stretch of it that stands out from the picture, cut on both sides.
// A reply said before a line seldom repeats a stretch from its inside, though one said after a
// question may repeat its verb ("喜欢。" after "你喜欢吗？").
bool isStretchFromInside(const QStringList& letters, const QStringList& shown)
{
    const QString stretch = letters.join(QString());
    const QString whole = shown.join(QString());
    const qsizetype at = whole.indexOf(stretch);
    return letters.size() >= kLeastSignsOfAFaintCopy && ideographCount(stretch) == letters.size()
           && at > 0 && at + stretch.size() < whole.size();
}

}  // namespace

bool areOneBriefLineReadTwice(const Run& a, const Run& b, const Run* beforeA, const Run* afterB)
{
    if (a.texts.size() != 1 || b.texts.size() != 1 || !areAdjacent(a, b))
        return false;
    const QString& one = a.texts.first();
    const QString& other = b.texts.first();
    const int shared = ideographsSharedBeside(one, &b, a);
    return shared >= kLeastLoneSharedSigns && shared > ideographsSharedBeside(one, beforeA, a)
           && shared > ideographsSharedBeside(other, afterB, b)
           && (isCleanerThan(one, other) || isCleanerThan(other, one));
}

bool isChainOfPieces(std::span<const Run> chain, const Run& line, const Run* other)
{
    if (chain.size() < 2 || line.texts.size() < 2)
        return false;
    for (std::size_t at = 0; at < chain.size(); ++at) {
        const Run& piece = chain[at];
        if (piece.texts.size() != 1 || (at > 0 && !areAdjacent(chain[at - 1], piece)))
            return false;
    }
    const bool isBefore = chain.back().end <= line.start;
    const Run& nearest = isBefore ? chain.back() : chain.front();
    const Run& farthest = isBefore ? chain.front() : chain.back();
    if (!areAdjacent(nearest, line))
        return false;
    const QString shown = consensusOf(line.texts);
    return std::ranges::all_of(chain, [&](const Run& piece) {
        const QString& text = piece.texts.first();
        const int shared = sharedInOrder(ideographsOf(text), ideographsOf(shown));
        return shared >= kLeastLoneSharedSigns
               && shared > ideographsSharedBeside(text, other, farthest);
    });
}

bool isPartOfABriefLine(const Run& part, const Run* line)
{
    if (!line || part.texts.size() != 1 || line->texts.size() != 1 || !areAdjacent(part, *line))
        return false;
    const QStringList letters = lettersIn(part.texts.first());
    const QStringList shown = lettersIn(line->texts.first());
    if (double(letters.size()) > kMostLettersOfAPart * double(shown.size()))
        return false;
    if (letters.size() >= kLeastBlendedLetters)
        return sharedInOrder(letters, shown) >= kLeastBlendedShare * double(letters.size());
    // Two ideographs on end from inside the line, as it rises.
    return part.end <= line->start && isStretchFromInside(letters, shown);
}

bool isPieceOfARise(const Run& part, const Run* before, const Run* line)
{
    if (!line || part.texts.size() != 1 || line->texts.size() < 2 || part.end > line->start
        || !areAdjacent(part, *line))
        return false;
    const QStringList letters = lettersIn(part.texts.first());
    // An answer repeats the words of the question it answers, which the next line may take up
    // again ("去过。" between "你去过北京吗？" and "我去过两次"); a line that rises shows its own.
    const bool isAnswer =
        before
        && lettersIn(consensusOf(before->texts)).join(QString()).contains(letters.join(QString()));
    return !isAnswer && isStretchFromInside(letters, lettersIn(consensusOf(line->texts)));
}

bool isPartOfALineBesideABriefOne(const Run& part, const Run* line, const Run* brief)
{
    if (!line || !brief || part.texts.size() != 1 || line->texts.size() < 2
        || brief->texts.size() != 1 || !areAdjacent(part, *line) || !areAdjacent(part, *brief))
        return false;
    const QStringList letters = lettersIn(part.texts.first());
    const QStringList shown = lettersIn(consensusOf(line->texts));
    const auto few = [&](const QStringList& of) {
        return double(letters.size()) <= kMostLettersOfAPart * double(of.size());
    };
    return !letters.isEmpty() && few(shown) && few(lettersIn(brief->texts.first()))
           && sharedInOrder(letters, shown) >= kLeastBlendedShare * double(letters.size())
           && !isMadeOfWordsOfItsOwn(part.texts.first(), consensusOf(line->texts),
                                     brief->texts.first());
}

bool isChangeBesideABriefLine(const Run& part, const Run* line, const Run* brief)
{
    if (!line || !brief || part.texts.size() != 1 || line->texts.size() < 2
        || brief->texts.size() != 1 || !areAdjacent(part, *line) || !areAdjacent(part, *brief))
        return false;
    const QString& text = part.texts.first();
    const QString shown = consensusOf(line->texts);
    const QString& other = brief->texts.first();
    // Between two readings of one line, a picture is that line lost or misread, no change.
    if (isSameSubtitle(shown, other))
        return false;
    const QString letters = inScriptOf(lettersOf(text), shown);
    // A reply that a line beside it repeats is its start or its end ("好吧" before "好吧，我们走").
    const auto isFewOf = [&](const QString& of) {
        const QString signs = inScriptOf(lettersOf(of), of);
        return double(letters.size()) <= kMostLettersOfAPart * double(signs.size())
               && !signs.startsWith(letters) && !signs.endsWith(letters);
    };
    // A reply said there is read whole: with its stop, or in words of its own ("Wait"), or, among
    // ideographs, in them alone and in a third of the brief line's signs or more ("好" after
    // "你去吗"), where the change reads a sign or two amid specks, or far fewer.
    if (letters.isEmpty() || readsAsALineOfItsOwnBeside(text, shown)
        || isMadeOfWordsOfItsOwn(text, shown, other))
        return false;
    // The brief line whole with its stop, then read with a single sign more on one side and no
    // stop after it, is the brief line still shown there as the held one comes or goes: the frames
    // of the picture show a speck of the other's ink beside it ("是全" between "是。" and
    // "这件事已经不重要了。"). Where the lines carry no stops, a reply that takes the brief line up
    // again reads just so ("不要" after "不"), and stays.
    const QString whole = inScriptOf(lettersOf(other), shown);
    if (!whole.isEmpty() && letters.size() == whole.size() + 1
        && (letters.startsWith(whole) || letters.endsWith(whole))
        && readsAsALineOfItsOwnBeside(other, shown))
        return true;
    const bool isReadWhole = ideographCount(text) == text.trimmed().size()
                             && 3 * letters.size() >= inScriptOf(lettersOf(other), shown).size();
    if (isFewOf(shown) && isFewOf(other) && !isReadWhole)
        return true;
    // Over a busy picture the held line may rise or fade there in as many signs as it holds, most
    // of them misread: three of its ideographs or more in their order, and more than of the brief
    // line, which holds as many or more ("拉示操一个上作" between "他们已经结婚十年了" and
    // "我想换一个工作"), while the pieces of a line that a brief line of its own stands beside
    // hold fewer than it.
    const QStringList signs = ideographsOf(text);
    const QStringList held = ideographsOf(shown);
    const QStringList besides = ideographsOf(other);
    const int shared = sharedInOrder(signs, held);
    return shared >= kLeastLoneSharedSigns && signs.size() <= held.size()
           && signs.size() <= besides.size() && shared > sharedInOrder(signs, besides);
}

}  // namespace vl::cue_runs
