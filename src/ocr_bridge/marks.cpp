#include "ocr_bridge/marks.h"

#include "ocr_bridge/shapes.h"
#include "vl_core/cjk.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vl {
namespace {

constexpr int kInk = 128;  // darker is ink

}  // namespace

// A page of grainy scenery holds thousands of blots, and the marks of every line, word and
// character are looked for among them: the fill reads rows of bytes and keeps the bounds as it
// goes, as the shapes of a band are found.
std::vector<QRect> blotsIn(const QImage& pixels, const QRect& area)
{
    const QRect within = area.intersected(pixels.rect());
    const int left = within.left();
    const int top = within.top();
    const int width = within.width();
    const int height = within.height();
    std::vector<char> seen(std::size_t(std::max(width, 0)) * std::max(height, 0));
    const uchar* bits = pixels.constBits();
    const qsizetype stride = pixels.bytesPerLine();
    // Whether the pixel at `x`, `y` of the area is ink not yet taken, which it is from now on.
    const auto takes = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height
            || bits[(top + y) * stride + left + x] >= kInk)
            return false;
        return !std::exchange(seen[std::size_t(y) * width + x], 1);
    };
    std::vector<QRect> blots;
    std::vector<QPoint> open;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!takes(x, y))
                continue;
            int right = x;
            int bottom = y;
            int leftmost = x;
            int topmost = y;
            open.push_back({x, y});
            while (!open.empty()) {
                const QPoint at = open.back();
                open.pop_back();
                leftmost = std::min(leftmost, at.x());
                right = std::max(right, at.x());
                topmost = std::min(topmost, at.y());
                bottom = std::max(bottom, at.y());
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (takes(at.x() + dx, at.y() + dy))
                            open.push_back({at.x() + dx, at.y() + dy});
                    }
                }
            }
            blots.push_back(
                QRect(QPoint(left + leftmost, top + topmost), QPoint(left + right, top + bottom)));
        }
    }
    return blots;
}

bool isRaisedStop(const QRect& blot, int baseline, int ascent)
{
    // Of the height from the baseline to the top of the line's letters.
    constexpr double kLeastSide = 0.12;      // grain leaves smaller specks
    constexpr double kLargestSide = 0.35;    // a letter is larger
    constexpr double kHighestBottom = 0.35;  // above the baseline
    // A bar is wider than it is thick by half as much again; blur rounds a dot's corners by a
    // pixel either way.
    constexpr double kSquareness = 1.25;
    const int shorter = std::min(blot.width(), blot.height());
    const int longer = std::max(blot.width(), blot.height());
    return shorter >= kLeastSide * ascent && longer <= kLargestSide * ascent
           && longer <= kSquareness * shorter + 1 && blot.top() < baseline
           && baseline - blot.bottom() <= kHighestBottom * ascent;
}

namespace {

enum class Place { Baseline, Top, Middle, Underline };

std::optional<Place> placeOf(QChar mark)
{
    if (QStringLiteral(".,:;…").contains(mark))
        return Place::Baseline;
    if (QStringLiteral("'’‘\"“”`").contains(mark))
        return Place::Top;
    if (QStringLiteral("-‐–—").contains(mark))
        return Place::Middle;
    if (mark == '_')
        return Place::Underline;
    return std::nullopt;
}

}  // namespace

std::vector<bool> specksReadAsMarks(const std::vector<Sign>& signs, const QImage& pixels,
                                    const QRect& line, int baseline)
{
    // Of the height from the baseline to the line's top.
    constexpr double kLargestBlot = 0.5;
    constexpr double kReach = 0.15;  // beyond the box of a word's first or last sign
    constexpr double kBaselineSlack = 0.15;
    constexpr int kBlurredFoot = 1;          // pixels
    constexpr double kLeastMark = 0.06;      // the length of a mark's longer side
    constexpr double kRoundness = 2;         // the most height of a dot for its width
    constexpr double kHighestBottom = 0.45;  // of a mark at the top
    constexpr double kCapSlack = 0.2;        // how far below the capitals' top one may begin
    constexpr double kTallLetter = 0.8;      // the least height of a capital or an ascender
    constexpr double kMiddle[]{0.15, 0.75};  // the band in which a bar's middle lies
    std::vector<bool> specks(signs.size());
    const int ascent = baseline - line.top();
    if (ascent <= 0)
        return specks;
    std::vector<QRect> blots;
    bool haveBlots = false;
    const auto isSmall = [&](const QRect& blot) {
        return blot.height() <= kLargestBlot * ascent && blot.width() <= kLargestBlot * ascent;
    };
    // The dot of an i or j, over its stem.
    const auto isDotOfALetter = [&](const QRect& dot) {
        return std::ranges::any_of(blots, [&](const QRect& blot) {
            return !isSmall(blot) && blot.top() > dot.bottom() && blot.left() <= dot.right()
                   && blot.right() >= dot.left() && blot.top() - dot.bottom() <= ascent / 3;
        });
    };
    // Where the line's capitals and ascenders begin: the middle of their tops.
    const auto capitalsTop = [&]() -> std::optional<int> {
        std::vector<int> tops;
        for (const QRect& blot : blots) {
            if (blot.height() >= kTallLetter * ascent && blot.bottom() <= baseline + 1)
                tops.push_back(blot.top());
        }
        if (tops.empty())
            return std::nullopt;
        return ink::medianOf(tops);
    };
    std::optional<int> capitals;
    for (std::size_t index = 0; index < signs.size(); ++index) {
        const Sign& sign = signs[index];
        const std::optional<Place> place =
            sign.text.size() == 1 ? placeOf(sign.text.front()) : std::nullopt;
        if (!place)
            continue;
        if (!haveBlots) {
            const int margin = ascent / 2;
            blots = blotsIn(pixels, line.adjusted(-margin, -margin, margin, margin));
            haveBlots = true;
            capitals = capitalsTop();
        }
        // Tesseract's boxes of signs are rough: a mark may lie anywhere between its neighbours.
        const double reach = kReach * ascent;
        const double from = index > 0 ? signs[index - 1].box.center().x() : sign.box.left() - reach;
        const double to =
            index + 1 < signs.size() ? signs[index + 1].box.center().x() : sign.box.right() + reach;
        const bool endsTheWord = index + 1 == signs.size() && sign.text == QStringLiteral(".");
        bool small = false;
        bool fits = false;
        for (const QRect& blot : blots) {
            const double middle = (blot.left() + blot.right()) / 2.0;
            if (middle < from || middle > to || !isSmall(blot) || isDotOfALetter(blot))
                continue;
            small = true;
            // A mark is at least as thick as a stroke of the face; grain leaves specks of a pixel.
            if (std::max(blot.width(), blot.height()) < kLeastMark * ascent)
                continue;
            const double rise = baseline - (blot.top() + blot.bottom()) / 2.0;
            switch (*place) {
            case Place::Baseline:
                // A round dot on the baseline, or a comma that hangs from it: either rises above
                // the baseline, where a speck below it does not. The baseline lies just below the
                // letters' last row of ink; a full stop of small print that ends a word, blurred
                // over a few pixels, is as dark as ink only in its middle, a pixel above that row.
                fits |=
                    blot.bottom() + (endsTheWord ? kBlurredFoot : 0)
                        >= baseline - kBaselineSlack * ascent
                    && blot.top() < baseline
                    && (blot.height() <= kRoundness * blot.width() + 1 || blot.bottom() > baseline);
                fits |= endsTheWord && isRaisedStop(blot, baseline, ascent);
                break;
            case Place::Top:
                // Hung from the capitals' height, where a speck lies anywhere above the small
                // letters.
                fits |= baseline - blot.bottom() >= kHighestBottom * ascent
                        && (!capitals || blot.top() <= *capitals + kCapSlack * ascent);
                break;
            case Place::Middle:
                fits |= rise >= kMiddle[0] * ascent && rise <= kMiddle[1] * ascent
                        && blot.width() > blot.height();
                break;
            case Place::Underline:
                // A bar longer than a small blot, which a speck below the line never is.
                break;
            }
        }
        specks[index] = small && !fits;
    }
    // Text never sets a mark on the baseline after a comma, colon or semicolon: the later one of
    // such a pair is a speck beside the mark, "weekend,.".
    for (std::size_t index = 1; index < signs.size(); ++index) {
        const QString& before = signs[index - 1].text;
        const QString& mark = signs[index].text;
        specks[index] = specks[index]
                        || (mark.size() == 1 && QStringLiteral(".,:;").contains(mark.front())
                            && before.size() == 1 && QStringLiteral(",:;").contains(before.front())
                            && !specks[index - 1]);
    }
    return specks;
}

std::vector<bool> strokesReadAsMarks(const std::vector<Sign>& signs)
{
    static const QString kMarks = QStringLiteral("-‐‑–—―_~“”‘’\"':");
    constexpr int kThinness = 4;      // of a character's height to a stroke's, at least
    constexpr int kGapOfAStroke = 4;  // a character's height to the gap after it, at most
    const auto isIdeographSign = [](const Sign& sign) {
        return sign.text.size() == 1 && isIdeograph(sign.text.front().unicode());
    };
    std::vector<bool> strokes(signs.size());
    for (std::size_t index = 0; index + 1 < signs.size(); ++index) {
        const QRect& mark = signs[index].box;
        const Sign& next = signs[index + 1];
        const QRect& character = next.box;
        const int height = character.height();
        const bool isFirst = index == 0;
        if (signs[index].text.size() != 1 || !kMarks.contains(signs[index].text.front())
            || !isIdeographSign(next) || (!isFirst && !isIdeographSign(signs[index - 1])))
            continue;
        const int middle = mark.top() + mark.height() / 2;
        strokes[index] =
            mark.width() > mark.height() && kThinness * mark.height() <= height
            && mark.width() <= character.width() && 4 * (middle - character.top()) >= height
            && 4 * (character.bottom() - middle) >= height
            && (!isFirst || kGapOfAStroke * (character.left() - mark.right()) <= height);
    }
    return strokes;
}

}  // namespace vl
