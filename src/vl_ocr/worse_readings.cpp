#include "vl_core/cjk.h"
#include "vl_ocr/cue_run_measures.h"
#include "vl_ocr/cue_runs.h"
#include "vl_ocr/cue_texts.h"

// The pictures of a line that rises, fades or is read only now and then over a bright busy
// picture, and that read it worse than the line's own readings do.
namespace vl::cue_runs {
namespace {

using namespace cue_texts;

// A thin face over a busy picture loses strokes in most pictures of its line, and the engine reads
// what is left as pieces of its words, with a letter or two that the picture makes between them
// ("Tr ow tt oe rid" amid readings of "The river rose almost to the bridge."): three quarters of
// its letters or more are the line's in their order. A reply of its own beside the line seldom
// keeps so many of the line's letters in order unless it is made of the line's words.
constexpr double kLeastLettersOfAWorseReading = 3.0 / 4;
// It holds far fewer signs than the line: a reading of about the line's length that differs from
// it in a sign or two is the line misread, and may be the better reading of the two.
constexpr double kMostLettersOfAWorseReading = kMostLettersOfAPart;
// Among ideographs the picture's specks are read as ideographs of their own, so half of them are
// the line's in a worse reading.
constexpr double kLeastIdeographsOfAWorseReading = 1.0 / 2;

// A word of a reply that tells it from a broken line holds four letters or more ("sure", "okay"):
// the pieces that a broken line leaves, read together across its words, make words of three
// ("vys" of "Have you seen"). A reply of a single word is never a broken line.
constexpr qsizetype kLeastLettersOfAWordOfItsOwn = 4;
// A word of the line read worse may lose letters, and read one of those left otherwise.
constexpr int kMostMisreadLettersOfAPiece = 1;

// Over a busy picture a long line read worse may also be lost in a picture or three beside such
// readings, which stand then up to a second from the line's; a reading so far off holds enough of
// the line's letters that scenery seldom makes it.
constexpr Duration kLongestLossOfALineReadWorse = 1s;
constexpr qsizetype kLeastLettersOfAFarWorseReading = 6;

// Whether `word` is a word of its own beside the words of a line: long enough to tell, and no piece
// of any of theirs, however it stands, nor of two of them on end, whose space a picture that shows
// them faintly may lose ("numrill" of "an umbrella").
bool isWordOfItsOwn(const QString& word, const QStringList& lineWords)
{
    const QStringList letters = lettersIn(word);
    if (letters.size() < kLeastLettersOfAWordOfItsOwn)
        return false;
    const auto isPieceOf = [&](const QString& shown) {
        return shown.contains(word)
               || sharedInOrder(letters, lettersIn(shown))
                      >= letters.size() - kMostMisreadLettersOfAPiece;
    };
    for (qsizetype at = 0; at < lineWords.size(); ++at) {
        if (isPieceOf(lineWords[at])
            || (at + 1 < lineWords.size() && isPieceOf(lineWords[at] + lineWords[at + 1])))
            return false;
    }
    return true;
}

// Whether `text`, one picture's reading, is `line`, a line of letters, read worse: fewer of its
// letters, most of them in order, and its words broken or misread, none of them a word of its own
// as a reply's are ("Sure" beside "Have you seen my reading glasses?"), nor begun with a capital of
// its own.
bool isWorseReadingOfLetters(const QString& text, const QString& line)
{
    const QStringList letters = lettersIn(text);
    const QStringList shown = lettersIn(line);
    const QStringList words = signsOf(text);
    const QStringList lineWords = signsOf(line);
    return words.size() > 1 && letters.size() >= kLeastBlendedLetters
           && double(letters.size()) <= kMostLettersOfAWorseReading * double(shown.size())
           && sharedInOrder(letters, shown) >= kLeastLettersOfAWorseReading * double(letters.size())
           && !readsAsALineOfItsOwn(text) && !beginsWithACapitalOfItsOwn(text, line)
           && std::ranges::none_of(
               words, [&](const QString& word) { return isWordOfItsOwn(word, lineWords); })
           && std::ranges::any_of(words,
                                  [&](const QString& word) { return !lineWords.contains(word); });
}

// The same for `line`, a line of ideographs: the reading holds signs of the picture's amid the
// line's, while a reply made of the line's ideographs holds none ("去过" beside "你去过北京吗？"),
// and a line of its own that differs from it by a word is read as cleanly.
bool isWorseReadingOfIdeographs(const QString& text, const QString& line)
{
    const QStringList signs = ideographsOf(text);
    const QStringList shown = ideographsOf(line);
    const int shared = sharedInOrder(signs, shown);
    return shared >= kLeastSignsOfAFaintCopy && shared < signs.size()
           && double(signs.size()) <= kMostLettersOfAWorseReading * double(shown.size())
           && shared >= kLeastIdeographsOfAWorseReading * double(signs.size());
}

}  // namespace

bool isWorseReading(const QString& text, const QString& line)
{
    return ideographCount(line) > 0 ? isWorseReadingOfIdeographs(text, line)
                                    : isWorseReadingOfLetters(text, line);
}

bool isWorseReadingOf(const Run& part, const Run& line)
{
    const Duration gap = gapBetween(part, line);
    if (gap > kLongestLossOfALineReadWorse || part.texts.isEmpty())
        return false;
    // The line's readings are themselves misread in a sign or two here and there, each elsewhere.
    return std::ranges::all_of(part.texts, [&](const QString& text) {
        return std::ranges::any_of(line.texts, [&](const QString& shown) {
            return isWorseReading(text, shown)
                   && (gap <= kLongestLoss
                       || lettersOf(inScriptOf(text, shown)).size()
                              >= kLeastLettersOfAFarWorseReading);
        });
    });
}

}  // namespace vl::cue_runs
