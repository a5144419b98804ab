#include "ocr_bridge/accents.h"

#include <algorithm>
#include <optional>

namespace vl {
namespace {

constexpr int kInk = 128;  // darker is ink

constexpr QChar kGrave(0x0300);
constexpr QChar kAcute(0x0301);
constexpr QChar kCircumflex(0x0302);
constexpr QChar kDiaeresis(0x0308);

bool isInk(const QImage& pixels, int x, int y)
{
    return pixels.constScanLine(y)[x] < kInk;
}

double middleOf(const QRect& box)
{
    return (box.left() + box.right()) / 2.0;
}

// The middle of the ink in the rows from `top` to `bottom` of `blot`.
std::optional<double> middleOfInk(const QImage& pixels, const QRect& blot, int top, int bottom)
{
    double sum = 0;
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = blot.left(); x <= blot.right(); ++x) {
            if (isInk(pixels, x, y)) {
                sum += x;
                ++count;
            }
        }
    }
    return count == 0 ? std::nullopt : std::optional(sum / count);
}

// The accent that a single blot draws: a stroke that leans, or a roof.
std::optional<QChar> accentDrawnBy(const QImage& pixels, const QRect& blot)
{
    constexpr double kLeastLean = 0.2;  // of its width, the shift from its foot to its top
    const int half = blot.height() / 2;
    if (half == 0)
        return std::nullopt;
    const std::optional<double> top = middleOfInk(pixels, blot, blot.top(), blot.top() + half - 1);
    const std::optional<double> foot =
        middleOfInk(pixels, blot, blot.bottom() - half + 1, blot.bottom());
    if (!top || !foot)
        return std::nullopt;
    const double lean = *top - *foot;
    if (std::abs(lean) >= kLeastLean * blot.width())
        return lean > 0 ? kAcute : kGrave;
    // Its top row inked in the middle only, and its middle open below.
    const int middle = int(middleOf(blot));
    if (blot.width() >= blot.height() && isInk(pixels, middle, blot.top())
        && !isInk(pixels, blot.left(), blot.top()) && !isInk(pixels, blot.right(), blot.top())
        && !isInk(pixels, middle, blot.bottom()))
        return kCircumflex;
    return std::nullopt;
}

// A vowel's letter as inked, and where an accent over it may lie.
struct Letter {
    QRect blot;
    double middle = 0;
    double reach = 0;  // to either side of its middle
};

// The largest blot whose middle lies within the box of `sign`, where it is a whole letter: blur
// may part one, as the hook of an a from its bowl.
std::optional<Letter> letterOf(const Sign& sign, const std::vector<QRect>& blots, int wordHeight)
{
    constexpr double kLeastHeight = 0.5;  // of the word's
    constexpr double kLeastReach = 0.4;   // of its height: an i's accent is wider than its stem
    const auto isWithin = [&](const QRect& blot) {
        return blot.center().x() >= sign.box.left() && blot.center().x() <= sign.box.right();
    };
    const auto largest = std::ranges::max_element(blots, {}, [&](const QRect& blot) {
        return isWithin(blot) ? blot.width() * blot.height() : -1;
    });
    if (largest == blots.end() || !isWithin(*largest)
        || largest->height() < kLeastHeight * wordHeight)
        return std::nullopt;
    return Letter{*largest, middleOf(*largest),
                  std::max(largest->width() / 2.0 + 1, kLeastReach * largest->height())};
}

// The blots just above `letter`, within the width an accent over it takes.
std::vector<QRect> marksOver(const Letter& letter, const std::vector<QRect>& blots)
{
    constexpr double kMostWidth = 0.6;   // of the width it may lie in
    constexpr double kLeastSize = 0.12;  // of the letter's height, its longer side
    constexpr double kMostGap = 0.35;    // of the letter's height
    const double height = letter.blot.height();
    std::vector<QRect> marks;
    std::ranges::copy_if(blots, std::back_inserter(marks), [&](const QRect& blot) {
        return blot.bottom() < letter.blot.top()
               && letter.blot.top() - blot.bottom() <= kMostGap * height
               && blot.left() >= letter.middle - letter.reach
               && blot.right() <= letter.middle + letter.reach
               && blot.width() <= kMostWidth * 2 * letter.reach
               && std::max(blot.width(), blot.height()) >= kLeastSize * height;
    });
    return marks;
}

// The accent that `marks` draw over `letter`, centred on it: one mark, or two dots side by side.
std::optional<QChar> accentOf(const Letter& letter, const std::vector<QRect>& marks,
                              const QImage& pixels)
{
    constexpr double kMostOffCentre = 0.15;  // of the width it may lie in
    const auto isCentred = [&](double middle) {
        return std::abs(middle - letter.middle) <= kMostOffCentre * 2 * letter.reach;
    };
    if (marks.size() == 1)
        return isCentred(middleOf(marks[0])) ? accentDrawnBy(pixels, marks[0]) : std::nullopt;
    if (marks.size() != 2)
        return std::nullopt;
    const QRect& a = marks[0];
    const QRect& b = marks[1];
    const bool isPair = 4 * std::abs(a.center().y() - b.center().y()) <= letter.blot.height()
                        && 2 * std::abs(a.height() - b.height()) <= std::max(a.height(), b.height())
                        && !a.intersects(b);
    return isPair && isCentred((middleOf(a) + middleOf(b)) / 2) ? std::optional(kDiaeresis)
                                                                : std::nullopt;
}

}  // namespace

void mendAccentsOverVowels(std::vector<Word>& words, const InkPage& page)
{
    static const QString vowels = QStringLiteral("aeiouyAEIOUY");
    const QImage& pixels = page.pixels;
    const auto isLoose = [&](const QRect& mark) {
        return std::ranges::any_of(page.loose,
                                   [&](const QRect& shape) { return shape.intersects(mark); });
    };
    for (Word& word : words) {
        QString read;
        for (const Sign& sign : word.signs)
            read += sign.text;
        if (read != word.text)
            continue;
        const std::vector<QRect> blots =
            blotsIn(pixels, word.box.adjusted(0, -word.box.height() / 2, 0, 0));
        for (Sign& sign : word.signs) {
            const auto isOtherSigns = [&](const QRect& mark) {
                return std::ranges::any_of(word.signs, [&](const Sign& other) {
                    return &other != &sign && !other.text.isEmpty()
                           && !other.text.front().isLetter() && other.box.contains(mark.center());
                });
            };
            QString plain = sign.text.normalized(QString::NormalizationForm_D);
            plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
            if (plain.size() != 1 || !vowels.contains(plain.front()))
                continue;
            const std::optional<Letter> letter = letterOf(sign, blots, word.box.height());
            if (!letter)
                continue;
            const std::vector<QRect> marks = marksOver(*letter, blots);
            if (std::ranges::any_of(marks, isLoose) || std::ranges::any_of(marks, isOtherSigns))
                continue;
            const std::optional<QChar> accent = accentOf(*letter, marks, pixels);
            if (!accent || (plain.front().toLower() == 'i' && *accent != kDiaeresis))
                continue;
            const QString accented = (plain + *accent).normalized(QString::NormalizationForm_C);
            if (accented.size() == 1)
                sign.text = accented;
        }
        word.text.clear();
        for (const Sign& sign : word.signs)
            word.text += sign.text;
    }
}

}  // namespace vl
