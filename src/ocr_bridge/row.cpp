#include "ocr_bridge/row.h"

#include <algorithm>
#include <ranges>

namespace vl::ink {
namespace {

constexpr int kLeastLineHeight = 6;

// A character whose parts stand one above the other, as 日 over 疋 in 是, is cut across by a
// gap where its strokes are thin, most of all when it stands alone, as a reply does: beside
// other characters the line is as tall as they are. Two rows are one character where each holds
// no more than one, and the lower perhaps its mark, where together they are about as tall as
// wide, and where they lie nearer than half the height of either. The lines of a subtitle of
// two lie farther apart, and hold more than a character, or make a box twice as tall as wide.
bool areStackedParts(const QRect& above, const QRect& below)
{
    const QRect both = above | below;
    const int gap = below.top() - above.bottom();
    return above.left() <= below.right() && below.left() <= above.right()
           && 2 * gap <= std::min(above.height(), below.height()) && above.width() <= both.height()
           && 2 * below.width() <= 3 * both.height() && 2 * both.height() <= 3 * both.width();
}

// Two short lines, as 你好 over 再见, make as square a box as the parts of one character do. But a
// line of two characters parts, at a gap between its shapes, into two pieces each about as wide
// as the line is tall; a part of a character does not, nor does a character and its mark.
bool holdsMoreThanOneCharacter(const Row& row)
{
    constexpr double kLeastPieceShare = 0.7;  // of the row's height, of a character's width
    std::vector<QRect> shapes;
    for (const Shape& shape : row.shapes)
        shapes.push_back(shape.bounds);
    std::ranges::sort(shapes, {}, &QRect::left);
    const double least = kLeastPieceShare * row.bounds.height();
    int reach = row.bounds.left() - 1;
    for (const QRect& shape : shapes) {
        if (shape.left() > reach + 1 && reach - row.bounds.left() + 1 >= least
            && row.bounds.right() - shape.left() + 1 >= least)
            return true;
        reach = std::max(reach, shape.right());
    }
    return false;
}

// The columns of a row's ink: runs of shapes whose spans meet.
std::vector<std::pair<int, int>> columnsOf(const Row& row)
{
    std::vector<std::pair<int, int>> spans;
    for (const Shape& shape : row.shapes)
        spans.emplace_back(shape.bounds.left(), shape.bounds.right());
    std::ranges::sort(spans);
    std::vector<std::pair<int, int>> columns;
    for (const auto& [left, right] : spans) {
        if (!columns.empty() && left <= columns.back().second + 1)
            columns.back().second = std::max(columns.back().second, right);
        else
            columns.emplace_back(left, right);
    }
    return columns;
}

// A short line of characters whose parts stand one above the other, as 等等, parts along the same
// gap in each of them where the face draws it wide enough, most of all in small print: two rows
// over the same span, close, each flatter than its characters are wide. Where the strokes of a
// part hold together, it stands as a column about as wide as both rows are tall, one for each
// character; the lines of a subtitle, each of characters about as tall as wide, make columns half
// as wide as both lines are tall, and a line of letters runs into words wider still.
bool areStackedPartsOfALine(const Row& above, const Row& below)
{
    constexpr double kMostSpanShift = 0.3;      // of both rows' height, at either end
    constexpr double kLeastColumnShare = 0.7;   // of both rows' height, of a character's column
    constexpr double kMostColumnShare = 1.4;    // beyond it, words of letters
    constexpr double kLeastCoveredShare = 0.6;  // of the line's width, by such columns
    const QRect both = above.bounds | below.bounds;
    const double height = both.height();
    const int gap = below.bounds.top() - above.bounds.bottom();
    if (2 * gap > std::min(above.bounds.height(), below.bounds.height())
        || std::abs(above.bounds.left() - below.bounds.left()) > kMostSpanShift * height
        || std::abs(above.bounds.right() - below.bounds.right()) > kMostSpanShift * height
        || both.width() < 2 * kLeastColumnShare * height)
        return false;
    const auto widthOf = [](const std::pair<int, int>& column) {
        return column.second - column.first + 1;
    };
    const auto coveredByCharacters = [&](const Row& row) {
        int covered = 0;
        for (const auto& column : columnsOf(row)) {
            if (widthOf(column) > kMostColumnShare * height)
                return -1;
            if (widthOf(column) >= kLeastColumnShare * height)
                covered += widthOf(column);
        }
        return covered;
    };
    const int upper = coveredByCharacters(above);
    const int lower = coveredByCharacters(below);
    return upper >= 0 && lower >= 0 && std::max(upper, lower) >= kLeastCoveredShare * both.width();
}

void joinStackedParts(std::vector<Row>& rows)
{
    std::vector<Row> joined;
    for (Row& row : rows) {
        const bool ofOneCharacter =
            !joined.empty() && areStackedParts(joined.back().bounds, row.bounds)
            && !holdsMoreThanOneCharacter(joined.back()) && !holdsMoreThanOneCharacter(row);
        if (ofOneCharacter
            || (!joined.empty() && !joined.back().isStacked
                && areStackedPartsOfALine(joined.back(), row))) {
            Row& above = joined.back();
            above.bounds |= row.bounds;
            above.isStacked = true;
            std::ranges::move(row.shapes, std::back_inserter(above.shapes));
            continue;
        }
        joined.push_back(std::move(row));
    }
    rows = std::move(joined);
}

}  // namespace

std::vector<Row> rowsOf(std::vector<Shape> shapes, Script script)
{
    std::ranges::sort(shapes, {}, [](const Shape& shape) { return shape.bounds.top(); });
    std::vector<Row> rows;
    for (Shape& shape : shapes) {
        // Dots and accents float above their line.
        const auto belongsTo = [&](const QRect& row) {
            const int gap = shape.bounds.top() - row.bottom();
            return gap <= 1
                   || (2 * row.height() < shape.bounds.height() && 3 * gap < shape.bounds.height());
        };
        if (rows.empty() || !belongsTo(rows.back().bounds))
            rows.emplace_back();
        rows.back().bounds |= shape.bounds;
        rows.back().shapes.push_back(std::move(shape));
    }
    if (script == Script::Ideographs)
        joinStackedParts(rows);
    std::erase_if(rows, [](const Row& row) { return row.bounds.height() < kLeastLineHeight; });
    return rows;
}

// Which row's ink each pixel is, or -1: of its shapes at least `least` wide or high.
std::vector<int> rowOfEachPixel(const Luma& luma, const std::vector<Row>& rows, int least)
{
    const std::size_t width = luma.rect().width();
    std::vector<int> rowOfPixel(width * luma.rect().height(), -1);
    for (int index = 0; index < std::ssize(rows); ++index) {
        for (const Shape& shape : rows[index].shapes) {
            if (std::max(shape.bounds.width(), shape.bounds.height()) < least)
                continue;
            for (const QPoint at : shape.pixels)
                rowOfPixel[at.y() * width + at.x()] = index;
        }
    }
    return rowOfPixel;
}

// The heights of a line, from its shapes of at least a third of its height.
std::optional<LineHeights> heightsOf(const Row& row)
{
    std::vector<int> tops;
    std::vector<int> bottoms;
    for (const Shape& shape : row.shapes) {
        if (3 * shape.bounds.height() >= row.bounds.height()) {
            tops.push_back(shape.bounds.top());
            bottoms.push_back(shape.bounds.bottom());
        }
    }
    if (tops.empty())
        return std::nullopt;
    return LineHeights{std::ranges::min(tops), medianOf(tops), medianOf(bottoms)};
}

// Where the strokes of a line may lie that are fainter than its ink: a little above and below it.
// The outer strokes of the first or last ideograph of a line, as a radical on its own at the left
// or the thin bar of a character at the right end, can lie wholly beyond the ink that was found of
// the line, so at its ends the reach of a line of ideographs is a character wide.
QRect reachOf(const QRect& line, Script script)
{
    const int margin = line.height() / 4;
    const int end = script == Script::Ideographs ? line.height() : margin;
    return line.adjusted(-end, -margin, end, margin);
}

}  // namespace vl::ink
