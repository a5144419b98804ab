#include "ocr_bridge/stroke_spaces.h"

#include "ocr_bridge/letter_specks.h"
#include "ocr_bridge/stems.h"
#include "ocr_bridge/word_gaps.h"

#include <QRegularExpression>

#include <optional>

namespace vl {
namespace {

// Of the height from the baseline to the line's top, the least gap between two words: the gaps
// between the letters of a word are a third of it or less.
constexpr double kLeastSpace = 0.3;

QString lettersOf(const std::vector<Sign>& signs)
{
    static const QRegularExpression ends(R"(^[^\p{L}]+|[^\p{L}]+$)");
    QString letters;
    for (const Sign& sign : signs)
        letters += sign.text;
    return letters.remove(ends);
}

bool isStroke(const Sign& sign)
{
    return sign.text.size() == 1 && QStringLiteral("Il|").contains(sign.text.front());
}

// Where the ink of a word's last letter lies, and the gap before it, in columns: Tesseract's boxes
// of the signs are rough, and the box of an l may reach back over the space before it.
struct LastLetter {
    int left = 0;
    int right = 0;
    int gapBefore = 0;
};

bool holdsInk(const QImage& pixels, int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        if (pixels.constScanLine(y)[x] < stems::kInk)
            return true;
    }
    return false;
}

std::optional<LastLetter> lastLetterOf(const QImage& pixels, const QRect& box)
{
    const QRect within = box.intersected(pixels.rect());
    if (within.isEmpty())
        return std::nullopt;
    const auto inked = [&](int x) { return holdsInk(pixels, x, within.top(), within.bottom()); };
    int x = within.right();
    while (x >= within.left() && !inked(x))
        --x;
    LastLetter letter{.right = x};
    while (x >= within.left() && inked(x))
        --x;
    letter.left = x + 1;
    while (x >= within.left() && !inked(x))
        --x;
    if (x < within.left() || letter.right < letter.left)
        return std::nullopt;
    letter.gapBefore = letter.left - x - 1;
    return letter;
}

// The gap from column `from` to the first ink of `box`.
int gapTo(const QImage& pixels, int from, const QRect& box)
{
    const QRect within = box.intersected(pixels.rect());
    int x = std::max(from, within.left());
    while (x <= within.right() && !holdsInk(pixels, x, within.top(), within.bottom()))
        ++x;
    return x - from;
}

// The columns of the first letter's ink in `box`.
std::optional<QRect> firstLetterOf(const QImage& pixels, const QRect& box)
{
    const QRect within = box.intersected(pixels.rect());
    const auto inked = [&](int x) { return holdsInk(pixels, x, within.top(), within.bottom()); };
    int x = within.left();
    while (x <= within.right() && !inked(x))
        ++x;
    const int left = x;
    while (x <= within.right() && inked(x))
        ++x;
    if (left > within.right() || x > within.right())
        return std::nullopt;
    return QRect(QPoint(left, within.top()), QPoint(x - 1, within.bottom()));
}

// The last column of ink in `box`.
int lastInkOf(const QImage& pixels, const QRect& box)
{
    const QRect within = box.intersected(pixels.rect());
    int x = within.right();
    while (x >= within.left() && !holdsInk(pixels, x, within.top(), within.bottom()))
        --x;
    return x;
}

}  // namespace

std::vector<Word> withSpacesBesideStrokes(std::vector<Word> words, const QImage& pixels,
                                          const QRect& line, int baseline, const IsWord& isWord)
{
    constexpr double kMostStemWidth = 0.35;  // of the ascent, as of any stem
    const int ascent = baseline - line.top();
    const std::optional<LineSpacing> spacing = spacingOf(words, pixels, line, baseline);
    const auto isSpace = [&](int width) {
        return width >= kLeastSpace * ascent && (!spacing || spacing->isSpace(width));
    };
    const auto isSmallWord = [&](const Word* word) {
        return word && word->signs.size() >= 2 && !word->text.isEmpty()
               && word->text.front().isLower();
    };
    std::vector<Word> mended;
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        std::vector<Sign>& signs = word.signs;
        if (signs.size() < 2 || !isStroke(signs.back()) || word.text != textOf(signs)) {
            mended.push_back(std::move(word));
            continue;
        }
        std::vector<Sign> before(signs.begin(), signs.end() - 1);
        const QString letters = lettersOf(before);
        if (letters.isEmpty() || letters != textOf(before) || !isWord(letters)) {
            mended.push_back(std::move(word));
            continue;
        }
        Word* next = index + 1 < words.size() ? &words[index + 1] : nullptr;
        const std::optional<LastLetter> last = lastLetterOf(pixels, word.box);
        const bool endsInAStem = last && last->right - last->left + 1 <= kMostStemWidth * ascent;
        // Where the word's ink ends in a letter wider than a stem, the stroke Tesseract read at its
        // end is the first of the next word, a space apart: "Al ion", whose i took in the l's ink.
        if (!endsInAStem && isSmallWord(next)) {
            const std::optional<QRect> first = firstLetterOf(pixels, next->box);
            if (first && isSpace(first->left() - lastInkOf(pixels, word.box) - 1)
                && first->width() <= kMostStemWidth * ascent
                && next->signs.front().box.left() <= first->right()
                && isWord('l' + lettersOf(next->signs))) {
                Sign& taken = next->signs.front();
                taken.box.setLeft(std::max(taken.box.left(), first->right() + 1));
                next->signs.insert(next->signs.begin(), {QStringLiteral("l"), *first});
                *next = wordOf(std::move(next->signs), next->confidence);
                mended.push_back(wordOf(std::move(before), word.confidence));
                continue;
            }
        }
        if (!endsInAStem || !isSpace(last->gapBefore)) {
            mended.push_back(std::move(word));
            continue;
        }
        // The stroke stands a space apart from the letters before it: the first of the next word
        // where it stands close to it ("Al ion"), else the word I ("Sol ran.").
        const QRect& read = signs.back().box;
        Sign stroke{QStringLiteral("I"),
                    QRect(QPoint(last->left, read.top()), QPoint(last->right, read.bottom()))};
        before.back().box.setRight(std::min(before.back().box.right(), last->left - 1));
        if (isSmallWord(next) && !isSpace(gapTo(pixels, last->right + 1, next->box))) {
            const QString after = lettersOf(next->signs);
            if (!isWord('l' + after) && !isWord('I' + after)) {
                mended.push_back(std::move(word));
                continue;
            }
            stroke.text = QStringLiteral("l");
            next->signs.insert(next->signs.begin(), stroke);
            *next = wordOf(std::move(next->signs), next->confidence);
            mended.push_back(wordOf(std::move(before), word.confidence));
            continue;
        }
        mended.push_back(wordOf(std::move(before), word.confidence));
        mended.push_back(wordOf({stroke}, word.confidence));
    }
    return mended;
}

}  // namespace vl
