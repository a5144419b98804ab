#include "vl_core/cjk.h"
#include "vl_ocr/cue_runs.h"
#include "vl_ocr/cue_texts.h"

#include <QRegularExpression>

// The pieces of letters that a busy picture makes beside a held line.
namespace vl::cue_runs {
namespace {

using namespace cue_texts;

// Over a bright busy picture, a sample or two beside a held line may read pieces of letters that
// the picture's shapes make with the strokes the line lost there ("Fl 5 clusethewind wc I"): most
// of its words are pieces, a letter or two, numbers amid letters or a capital after small ones,
// or half of them are and a number is glued to letters ("Pl 5s los the dove I"), as no word of a
// subtitle is but an ordinal; or letters of another script stand beside a lone ideograph ("am
// 有"), where a digit glued to it is a stroke of its own. A brief line of its own, read in as few
// pictures, is made of words, half of them short at most ("no way", "so what?"), or begins with a
// capital and ends in a stop as a reply of short words does ("Go on.", "I do."), or begins with a
// capital that the line beside holds nowhere, in words of letters alone ("Oh no"), or carries on a
// sentence from the line before in words short but whole ("- so I heard"). A reading of a single
// word is left to the other rules. A reply of one ideograph in a film of two languages stands on a
// line of its own, over or under its translation, which reads as a line of its own ("好" over
// "OK.").
constexpr int kLeastLettersOfAWord = 3;
constexpr qsizetype kMostPicturesOfPieces = 2;
constexpr Duration kFarthestPiecesFromTheirLine = 1s;

bool isNumberAmidLetters(const QString& word)
{
    static const QRegularExpression ordinal(R"(^\d+(st|nd|rd|th)$)",
                                            QRegularExpression::CaseInsensitiveOption);
    const bool hasLetters = std::ranges::any_of(word, [](QChar c) { return c.isLetter(); });
    const bool hasNumbers = std::ranges::any_of(word, [](QChar c) { return c.isNumber(); });
    return hasLetters && hasNumbers && !ordinal.match(word).hasMatch();
}

// A word that no subtitle holds, short or not.
bool isMisshapen(const QString& word)
{
    const bool hasCapitalAfterASmallLetter = [&] {
        for (qsizetype at = 1; at < word.size(); ++at)
            if (word[at].isUpper() && word[at - 1].isLower())
                return true;
        return false;
    }();
    return isNumberAmidLetters(word) || hasCapitalAfterASmallLetter;
}

bool isPiece(const QString& word)
{
    const auto letters = std::ranges::count_if(word, [](QChar c) { return c.isLetter(); });
    return letters < kLeastLettersOfAWord || isMisshapen(word);
}

// Whether `word`, what is left of a word glued to an ideograph once its ideographs are taken out,
// is a digit or two: at a small size, a stroke of the ideograph or of its outline cut off beside
// it is read as one ("1冷。" for "冷。"), where letters of another script are pieces of a picture.
bool isSpeckOfAnIdeograph(const QString& word)
{
    constexpr qsizetype kMostDigitsOfASpeck = 2;
    return word.size() <= kMostDigitsOfASpeck
           && std::ranges::all_of(word, [](QChar c) { return c.isDigit(); });
}

bool isMadeOfPieces(const QString& text)
{
    static const QRegularExpression marks(R"(^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$)");
    const int ideographs = ideographCount(text);
    QStringList words;
    for (const QString& line : text.split('\n')) {
        for (QString word : line.split(' ', Qt::SkipEmptyParts)) {
            word.remove(marks);
            const qsizetype signs = word.size();
            word.removeIf([](QChar c) { return isIdeograph(c.unicode()); });
            if (!word.isEmpty() && !(word.size() < signs && isSpeckOfAnIdeograph(word)))
                words.append(word);
        }
    }
    if (ideographs > 0)
        return ideographs < 2 && !words.isEmpty() && !isReplyInTwoLanguages(text);
    const auto pieces = std::ranges::count_if(words, isPiece);
    const bool arePieces =
        2 * pieces > words.size()
        || (2 * pieces == words.size() && std::ranges::any_of(words, isNumberAmidLetters));
    // A line that carries on a sentence is made of short words as often ("...or I leave"), but
    // not of lone letters alone, as specks after a dash are read ("- a e").
    const auto isOfLetters = [](const QString& word) {
        return !isMisshapen(word) && std::ranges::all_of(word, [](QChar c) {
            return c.isLetter() || c == u'\'' || c == u'’';
        });
    };
    const bool carriesOn = carriesOnALine(text) && std::ranges::all_of(words, isOfLetters)
                           && !std::ranges::all_of(words, isPiece);
    return words.size() >= 2 && arePieces && !readsAsALineOfItsOwn(text) && !carriesOn;
}

bool isHeldRun(const Run& run)
{
    return run.texts.size() >= kFewestPicturesOfAHeldLine;
}

}  // namespace

void dropPiecesBesideHeldLines(std::vector<Run>& runs)
{
    std::vector<bool> isPieces(runs.size());
    for (std::size_t at = 0; at < runs.size(); ++at) {
        const Run& run = runs[at];
        if (run.texts.size() > kMostPicturesOfPieces || isHeldRun(run)
            || !std::ranges::all_of(votesOf(run), isMadeOfPieces))
            continue;
        const auto isBesideIt = [&](std::size_t other) {
            if (other >= runs.size() || !isHeldRun(runs[other])
                || gapBetween(run, runs[other]) > kFarthestPiecesFromTheirLine)
                return false;
            const QString line = consensusOf(runs[other].texts);
            return std::ranges::none_of(votesOf(run), [&](const QString& text) {
                return beginsWithACapitalOfItsOwn(text, line);
            });
        };
        isPieces[at] = isBesideIt(at - 1) || isBesideIt(at + 1);
    }
    std::size_t at = 0;
    std::erase_if(runs, [&](const Run&) { return isPieces[at++]; });
}

}  // namespace vl::cue_runs
