#include "ocr_bridge/hairlines.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <vector>

namespace vl::ink {

void addLinesOfHairlines(const Luma& luma, std::vector<Row>& rows, const std::vector<Shape>& bright,
                         std::vector<Shape>& faint)
{
    constexpr int kHeightSpread = 4;  // a line's height within less than a quarter of another's
    const int least = int(kLeastLetterHeight * luma.rect().width());
    // The lines of ink, each of one line, as a stacked character is too: a row of a picture's
    // cells stands far taller than any of its shapes.
    const auto holdsALetter = [&](const Row& row) {
        return std::ranges::any_of(row.shapes, [&](const Shape& shape) {
            return std::max(shape.bounds.width(), shape.bounds.height()) >= least;
        });
    };
    const auto isOneLine = [](const Row& row) {
        return row.isStacked || std::ranges::any_of(row.shapes, [&](const Shape& shape) {
                   return row.bounds.height() <= kLineToShapeHeight * shape.bounds.height();
               });
    };
    std::vector<Row> ofInk;
    for (const Row& row : rows) {
        if (holdsALetter(row) && isOneLine(row))
            ofInk.push_back(row);
    }
    if (ofInk.empty())
        return;
    const int tallest = std::ranges::max(
        ofInk | std::views::transform([](const Row& row) { return row.bounds.height(); }));
    // A stacked character stands as tall as any other of its line: lower, it is the part of one
    // whose hairlines blur away, as the top of 是 in an extra-light Ming face, and its faint whole
    // is the line of hairlines looked for.
    constexpr int kStackedSpread = 8;
    std::erase_if(ofInk, [&](const Row& row) {
        const int lower = tallest - row.bounds.height();
        return kHeightSpread * lower >= tallest
               || (row.isStacked && kStackedSpread * lower >= tallest);
    });
    const std::size_t width = luma.rect().width();
    const std::vector<int> rowOfPixel = rowOfEachPixel(luma, ofInk);
    std::vector<int> faintOfPixel(rowOfPixel.size(), -1);
    for (int index = 0; index < std::ssize(faint); ++index) {
        for (const QPoint at : faint[index].pixels)
            faintOfPixel[at.y() * width + at.x()] = index;
    }
    const auto isOfInk = [&](QPoint at) { return rowOfPixel[at.y() * width + at.x()] >= 0; };
    std::vector<bool> holdsSpeck(faint.size());
    for (const Shape& speck : bright) {
        if (std::ranges::any_of(speck.pixels, isOfInk))
            continue;
        for (const QPoint at : speck.pixels) {
            if (const int whole = faintOfPixel[at.y() * width + at.x()]; whole >= 0)
                holdsSpeck[whole] = true;
        }
    }
    // The line of ink beside which a shape lies, within that line's height above or below it.
    const auto lineBeside = [&](const QRect& shape) {
        return std::ranges::find_if(ofInk, [&](const Row& row) {
            const QRect& line = row.bounds;
            const int height = line.height();
            return (shape.bottom() < line.top() || shape.top() > line.bottom())
                   && line.adjusted(-height, -2 * height, height, 2 * height).contains(shape);
        });
    };
    std::vector<Shape> wholes;
    std::vector<QRect> elsewhere;
    for (std::size_t index = 0; index < faint.size(); ++index) {
        const Shape& whole = faint[index];
        if (!holdsSpeck[index] || coreShareOf(whole) >= kLeastPatchCore
            || std::ranges::any_of(whole.pixels, isOfInk)
            || !isOutlined(luma, whole, Script::Ideographs))
            continue;
        if (lineBeside(whole.bounds) != ofInk.end())
            wholes.push_back(whole);
        else if (std::ranges::none_of(ofInk, [&](const Row& row) {
                     return reachOf(row.bounds, Script::Ideographs).intersects(whole.bounds);
                 }))
            elsewhere.push_back(whole.bounds);
    }
    // Most of the line's height is that of its strokes of a letter's size: a speck of a picture
    // strewn with them would chain others into a row of any height.
    const auto isTallWithStrokes = [&](const Row& line) {
        QRect strokes;
        for (const Shape& whole : line.shapes) {
            if (std::max(whole.bounds.width(), whole.bounds.height()) >= least)
                strokes |= whole.bounds;
        }
        return 2 * strokes.height() >= line.bounds.height();
    };
    // The wedges at the tops of characters are parted from the rest of them by a hairline that
    // blur keeps fainter still, across a gap of a few pixels.
    const int mostGap = tallest / 3;
    std::ranges::stable_sort(wholes, {}, [](const Shape& whole) { return whole.bounds.top(); });
    std::vector<Row> lines;
    for (Shape& whole : wholes) {
        if (lines.empty() || whole.bounds.top() > lines.back().bounds.bottom() + mostGap)
            lines.emplace_back();
        lines.back().bounds |= whole.bounds;
        lines.back().shapes.push_back(std::move(whole));
    }
    std::vector<Row> found;
    for (Row& line : lines) {
        const auto beside = lineBeside(line.bounds);
        if (beside == ofInk.end() || line.shapes.size() < 2 || !isTallWithStrokes(line))
            continue;
        const QRect& other = beside->bounds;
        const int gap =
            std::max(line.bounds.top() - other.bottom(), other.top() - line.bounds.bottom());
        if (gap <= other.height()
            && kHeightSpread * std::abs(line.bounds.height() - other.height()) < other.height())
            found.push_back(std::move(line));
    }
    // A dark picture strewn with bright cells outlines cells of its own all over, as many away
    // from the subtitle as beside it, where a line of hairlines stands alone over its ground.
    std::size_t ofFound = 0;
    for (const Row& line : found)
        ofFound += line.shapes.size();
    if (found.empty() || elsewhere.size() >= ofFound)
        return;
    // The specks are the wholes' own, and so are the rows they made, of specks or lower than a
    // line.
    std::erase_if(rows, [&](const Row& row) {
        const auto isLine = [&](const Row& line) { return line.bounds == row.bounds; };
        return std::ranges::none_of(ofInk, isLine)
               && std::ranges::any_of(
                   found, [&](const Row& line) { return line.bounds.intersects(row.bounds); });
    });
    std::vector<bool> isTaken(faint.size());
    for (const Row& line : found) {
        for (const Shape& shape : line.shapes) {
            const QPoint at = shape.pixels.front();
            isTaken[faintOfPixel[at.y() * width + at.x()]] = true;
        }
    }
    std::vector<Shape> left;
    for (std::size_t index = 0; index < faint.size(); ++index) {
        if (!isTaken[index])
            left.push_back(std::move(faint[index]));
    }
    faint = std::move(left);
    std::ranges::move(found, std::back_inserter(rows));
    std::ranges::stable_sort(rows, {}, [](const Row& row) { return row.bounds.top(); });
}

}  // namespace vl::ink
