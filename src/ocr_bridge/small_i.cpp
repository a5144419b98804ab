#include "ocr_bridge/small_i.h"

#include "ocr_bridge/capital_i_spelling.h"
#include "ocr_bridge/shapes.h"
#include "ocr_bridge/stems.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace vl {

using namespace stems;

namespace {

// The top of the line's small letters without ascenders, the middle of the tops of the signs read
// as them; none where the line has none.
std::optional<int> smallLettersTopOf(const std::vector<Word>& words, const QImage& pixels)
{
    static const QString kSmall = QStringLiteral("acemnorsuvwxz");
    std::vector<int> tops;
    for (const Word& word : words) {
        for (const Sign& sign : word.signs) {
            if (sign.text.size() == 1 && kSmall.contains(sign.text.front()))
                tops.push_back(inkTop(pixels, sign.box));
        }
    }
    if (tops.empty())
        return std::nullopt;
    return ink::medianOf(tops);
}

// Whether the stem in `box` is a small i's: its ink starts within `slack` rows of the small
// letters' top, and a dot stands apart above it, over the stem, no wider than twice the stem and
// no taller than half the small letters' height, with rows of no ink between the two.
bool isDottedStem(const QImage& pixels, const QRect& box, int smallTop, int baseline)
{
    const int small = baseline - smallTop;
    if (small < 4)
        return false;
    const int slack = std::max(1, small / 8);
    const int stemTop = inkTop(pixels, box);
    if (std::abs(stemTop - smallTop) > slack)
        return false;
    const int width = std::max(1, box.width());
    const QRect above = QRect(QPoint(box.left() - width / 2, stemTop - small),
                              QPoint(box.right() + width / 2, stemTop - 1))
                            .intersected(pixels.rect());
    if (above.isEmpty())
        return false;
    return std::ranges::any_of(blotsIn(pixels, above), [&](const QRect& dot) {
        // A line set close above, as a Chinese line over its English one, may come down to the
        // dot and join it: then the blot runs up out of the rows looked at, and only its width
        // is told.
        const bool joinedToTheLineAbove = dot.top() == above.top() && above.top() > 0;
        return dot.bottom() < stemTop - 1 && dot.width() <= 2 * width
               && (joinedToTheLineAbove || 2 * dot.height() <= small) && dot.left() <= box.right()
               && dot.right() >= box.left();
    });
}

}  // namespace

void mendSmallIsReadAsCapitals(std::vector<Word>& words, const QImage& pixels,
                               bool lineBeginsSentence, const IsWord& isWord)
{
    static const QRegularExpression doubtful(R"(^I[a-z]+(?!['’\p{L}]))");
    const std::optional<int> smallTop = smallLettersTopOf(words, pixels);
    if (!smallTop)
        return;
    QString before;  // the line's text before the word
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        if (index > 0)
            before += words[index - 1].text + ' ';
        const QRegularExpressionMatch match = doubtful.match(word.text);
        if (!match.hasMatch() || word.signs.empty() || word.signs.front().text != "I"
            || beginsSentenceAfter(before, lineBeginsSentence))
            continue;
        const QString lower = match.captured().toLower();
        if (!isWord(lower))
            continue;
        // The baseline of the word's small letters: the foot of its signs but the first.
        std::vector<int> feet;
        for (std::size_t at = 1; at < word.signs.size(); ++at) {
            const QChar c = word.signs[at].text.size() == 1 ? word.signs[at].text.front() : QChar();
            if (QStringLiteral("acehiklmnorsuvwxz").contains(c))
                feet.push_back(word.signs[at].box.bottom());
        }
        if (feet.empty()
            || !isDottedStem(pixels, word.signs.front().box, *smallTop, ink::medianOf(feet)))
            continue;
        word.text[0] = 'i';
        word.signs.front().text = QStringLiteral("i");
    }
}

}  // namespace vl
