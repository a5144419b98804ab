#include "ocr_bridge/small_letters.h"

#include "ocr_bridge/shapes.h"
#include "ocr_bridge/stems.h"

#include <QRegularExpression>

#include <cstdlib>

namespace vl {

using namespace stems;

// Of the letters whose capital is their small letter drawn larger, Tesseract often reads the small
// one as the capital: "we Climb" for "we climb". Its top tells them apart: the small letter
// reaches the height of the line's small letters, the capital that of its tall ones. A word so
// read inside a sentence, whose other letters are small, is taken in small letters where it is a
// word so. Specks over a busy picture may raise the top of a word, so each height is that of
// the middle word of its kind.
void mendSmallLettersReadAsCapitals(std::vector<Word>& words, const QImage& pixels,
                                    const IsWord& isWord)
{
    static const QRegularExpression small(R"(^[acegmnopqrsuvwxyz]+[.,!?;:]*$)");
    static const QRegularExpression tall(R"(^[a-eghk-z]*[A-Zbdhklt][a-eghk-z]*[.,!?;:]*$)");
    static const QRegularExpression doubtful(R"(^[COSVWXZ][a-z]+(?!\p{L}))");
    static const QString sentenceBreaks = QStringLiteral(".!?:…");
    std::vector<int> smallTops;
    std::vector<int> tallTops;
    for (const Word& word : words) {
        if (small.match(word.text).hasMatch())
            smallTops.push_back(inkTop(pixels, word.box));
        else if (tall.match(word.text).hasMatch())
            tallTops.push_back(inkTop(pixels, word.box));
    }
    if (smallTops.empty() || tallTops.empty())
        return;
    const int smallTop = ink::medianOf(smallTops);
    const int tallTop = ink::medianOf(tallTops);
    for (std::size_t index = 1; index < words.size(); ++index) {
        Word& word = words[index];
        const QString& before = words[index - 1].text;
        const QRegularExpressionMatch match = doubtful.match(word.text);
        if (!match.hasMatch() || before.isEmpty() || sentenceBreaks.contains(before.back()))
            continue;
        const int top = firstSignTop(pixels, word.box);
        const QString lower = match.captured().toLower();
        if (smallTop > tallTop && top - tallTop > 2 * std::abs(smallTop - top) && isWord(lower)) {
            word.text[0] = lower[0];
            word.signs.front().text = word.text.left(1);
        }
    }
}

}  // namespace vl
