#include "ocr_bridge/ink_rows.h"

#include "ocr_bridge/blur.h"
#include "ocr_bridge/textures.h"

#include <algorithm>
#include <iterator>
#include <ranges>

namespace vl::ink {

namespace {

constexpr int kBodySpread = 16;
constexpr double kLinesToShapeHeight = 3;  // at most, for the lines of one subtitle
constexpr std::size_t kLeastLettersAmongSpecks = 3;

// The picture that shows through a closed letter, or between two letters whose outlines meet, has
// an outline round it too. But away from the blur of its edge it is seldom as bright as the text,
// which is of one colour, however tall it is. A stroke of a letter a few pixels wide has no such
// inside: the blur of both its edges dims all of its core, the more the thinner it is, as the stem
// of an i or the hairline of a serif face, so it is judged by its ridge. So is a character drawn
// in one stroke, or one whose strokes are each a shape of their own, beside characters whose
// strokes meet in wide, bright knots. In a row blurred by scaling or softened whole, a stroke
// thinner than the blur is kept even so: of letters, as the stem of an i, and of ideographs, a
// thin radical standing apart from the knotted rest of its character, as 亻 of 们, which runs
// down nearly the whole line. A dim piece of scenery beside a line of ideographs seldom does.
void dropDimShapes(const Luma& luma, Row& row, DimStrokes strokes, Script script)
{
    constexpr double kLeastRadicalHeight = 0.75;  // of its row's
    std::vector<int> bodies;
    for (const Shape& shape : row.shapes) {
        if (shape.body)
            bodies.push_back(*shape.body);
    }
    if (bodies.empty())
        return;
    std::ranges::sort(bodies);
    const int least = bodies[bodies.size() / 2] - kBodySpread;
    const bool keepsStrokes = strokes == DimStrokes::KeptWhereBlurred && isBlurred(luma, row);
    const auto isDim = [&](const Shape& shape) {
        if (!shape.body || *shape.body >= least)
            return false;
        if (coreShareOf(shape) >= kLeastPatchCore || strokes == DimStrokes::Dropped)
            return true;
        const bool isStroke =
            keepsStrokes
            && (script == Script::Letters
                || shape.bounds.height() >= kLeastRadicalHeight * row.bounds.height());
        return !isStroke && ridgeOf(luma, shape) < least;
    };
    std::erase_if(row.shapes, isDim);
}

// Scenery strewn with bright specks joins them into a row much taller than any of its shapes, and
// takes Tesseract long to read. Such a row holds lines only where it holds letters, which subtitles
// draw at a size that goes with the width of the picture; a speck belongs to the line in which it
// lies, as a dot or a comma does, and elsewhere is scenery. Among specks, a pair of larger ones is
// scenery too, though Tesseract reads it as a word.
bool isStrewn(const Row& row)
{
    const auto heights = row.shapes | std::views::transform([](const Shape& shape) {
                             return shape.bounds.height();
                         });
    return row.bounds.height() > kLinesToShapeHeight * std::ranges::max(heights);
}

std::vector<Row> linesAmongSpecks(std::vector<Shape> shapes, int width)
{
    const double least = kLeastLetterHeight * width;
    const auto specks = std::ranges::partition(
        shapes, [&](const Shape& shape) { return shape.bounds.height() >= least; });
    std::vector<Shape> strewn(std::make_move_iterator(specks.begin()),
                              std::make_move_iterator(specks.end()));
    shapes.erase(specks.begin(), specks.end());
    std::vector<Row> lines = rowsOf(std::move(shapes));
    std::erase_if(lines,
                  [](const Row& line) { return line.shapes.size() < kLeastLettersAmongSpecks; });
    std::vector<QRect> reaches;
    for (const Row& line : lines) {
        const int height = line.bounds.height();
        reaches.push_back(line.bounds.adjusted(-height, -height / 4, height, height / 4));
    }
    for (Shape& speck : strewn) {
        const auto holder = std::ranges::find_if(
            reaches, [&](const QRect& reach) { return reach.contains(speck.bounds); });
        if (holder != reaches.end()) {
            Row& line = lines[holder - reaches.begin()];
            line.bounds |= speck.bounds;
            line.shapes.push_back(std::move(speck));
        }
    }
    return lines;
}

}  // namespace

std::vector<Row> rowsWithoutDimShapes(const Luma& luma, std::vector<Shape> shapes,
                                      DimStrokes strokes, Script script)
{
    const int width = luma.rect().width();
    std::vector<Row> rows;
    for (Row& row : rowsOf(std::move(shapes), script)) {
        if (isStrewn(row))
            std::ranges::move(linesAmongSpecks(std::move(row.shapes), width),
                              std::back_inserter(rows));
        else if (std::optional<std::vector<Row>> lines = linesWithinTexture(luma, row, script))
            std::ranges::move(*lines, std::back_inserter(rows));
        else
            rows.push_back(std::move(row));
    }
    for (Row& row : rows)
        dropDimShapes(luma, row, strokes, script);
    return rows;
}

}  // namespace vl::ink
