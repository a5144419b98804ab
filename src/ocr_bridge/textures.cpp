#include "ocr_bridge/textures.h"

#include <algorithm>
#include <ranges>

namespace vl::ink {
namespace {

// How deep the dark beside a letter is, at least, in pixels of the band: a common outline, of a
// pixel and a half at 360 lines or two at 480 lines, is three when scaled to the band, and blur
// takes one of them. The dark of a texture's grain is a pixel or so deep, as its bright is.
constexpr int kLeastOutlineDepth = 2;
// The blurred edge of a letter between its ink and its outline, at most.
constexpr int kMostEdgeBlur = 2;
// Of its edge, what a letter's outline encloses at least: two letters set close leave a little of
// it shallower.
constexpr double kLeastEnclosedShare = 0.8;
constexpr std::size_t kLeastLettersOfALine = 2;
// How much taller than its lines a row of texture is, at least: more than a subtitle's lines span.
constexpr double kLeastTextureToLineHeight = 3;
// How many shapes a row of letters amid grain holds for each of a letter's size, at least: each
// bright cell that the outline's dark rings beside the line is a shape of its own.
constexpr std::size_t kLeastShapesPerLetterAmidGrain = 8;

// What lies beyond a side of a pixel of a shape's border: an outline only where, after at most the
// blur of the edge, the dark is some pixels deep.
Beyond deepOutlineBeyond(const Luma& luma, const ShapeMask& shape, int level, QPoint point,
                         QPoint side)
{
    int depth = 0;
    for (int step = 1; step <= kMostEdgeBlur + kLeastOutlineDepth; ++step) {
        const QPoint at = point + step * side;
        if (!luma.contains(at) || luma.isOffColour(at))
            return Beyond::Picture;
        if (shape.contains(at))
            return Beyond::Itself;
        const int here = luma.at(at);
        if (here < luma.dark()) {
            if (++depth == kLeastOutlineDepth)
                return Beyond::Outline;
        } else if (depth > 0 || here >= level || step > kMostEdgeBlur) {
            return Beyond::Picture;
        }
    }
    return Beyond::Picture;
}

// Whether nearly all of a shape's edge meets an outline of its own, some pixels deep.
bool isEnclosed(const Luma& luma, const Shape& shape)
{
    const ShapeMask mask(shape);
    const Border border = borderOf(luma, shape, [&](QPoint at, QPoint side) {
        return deepOutlineBeyond(luma, mask, shape.level, at, side);
    });
    return border.pixels > 0 && border.outlined >= kLeastEnclosedShare * border.pixels;
}

// A speck of the texture may yet be so enclosed, where it shows between the outlines of two words,
// but it is a pixel or two across, where the strokes and marks of a subtitle are thick enough to
// have a core; all but the stop after a line's last letter, whose blurred edge may leave it none.
bool isOfTheText(const Luma& luma, const Shape& shape)
{
    return shape.body && isEnclosed(luma, shape);
}

// What belongs to a line found amid texture: its letters, and a dot, a comma or a stop, are
// enclosed as its letters are, within the line's reach; the stop after the last letter may lie a
// little beyond it.
bool isMarkOf(const Luma& luma, const Shape& shape, const QRect& line,
              const std::optional<LineHeights>& heights, Script script)
{
    const bool isStop = heights && isFullStopOf(shape.bounds, line, *heights);
    return (isStop || (reachOf(line, script).contains(shape.bounds) && shape.body))
           && isEnclosed(luma, shape);
}

}  // namespace

std::optional<std::vector<Row>> linesWithinTexture(const Luma& luma, const Row& row, Script script)
{
    const double least = kLeastLetterHeight * luma.rect().width();
    if (script != Script::Letters || row.bounds.height() < kLeastTextureToLineHeight * least)
        return std::nullopt;
    std::vector<Shape> letters;
    std::vector<Shape> marks;
    for (const Shape& shape : row.shapes) {
        if (shape.bounds.height() < least)
            marks.push_back(shape);
        else if (isOfTheText(luma, shape))
            letters.push_back(shape);
    }
    std::vector<Row> lines = rowsOf(std::move(letters), script);
    std::erase_if(lines, [](const Row& line) { return line.shapes.size() < kLeastLettersOfALine; });
    if (lines.empty())
        return std::nullopt;
    const auto tallest = std::ranges::max(
        lines | std::views::transform([](const Row& line) { return line.bounds.height(); }));
    if (row.bounds.height() <= kLeastTextureToLineHeight * tallest)
        return std::nullopt;
    std::vector<std::optional<LineHeights>> heights;
    for (Row& line : lines) {
        line.amidTexture = line.bounds;
        heights.push_back(heightsOf(line));
    }
    for (Shape& mark : marks) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (isMarkOf(luma, mark, lines[index].bounds, heights[index], script)) {
                lines[index].shapes.push_back(std::move(mark));
                break;
            }
        }
    }
    return lines;
}

void dropTextureBesideLines(const Luma& luma, std::vector<Row>& rows, Script script)
{
    for (Row& row : rows) {
        if (!row.amidTexture)
            continue;
        const std::optional<LineHeights> heights = heightsOf(row);
        std::erase_if(row.shapes, [&](const Shape& shape) {
            return !isMarkOf(luma, shape, *row.amidTexture, heights, script);
        });
        row.bounds = boundsOf(row.shapes);
    }
}

bool liesAtTheRimOfDeepOutlines(const Luma& luma, const Row& row, Script script)
{
    if (script != Script::Letters || row.amidTexture)
        return false;
    const double least = kLeastLetterHeight * luma.rect().width();
    std::vector<const Shape*> letters;
    for (const Shape& shape : row.shapes) {
        if (shape.bounds.height() >= least)
            letters.push_back(&shape);
    }
    if (row.shapes.size() < kLeastShapesPerLetterAmidGrain * letters.size())
        return false;
    std::size_t enclosed = 0;
    for (const Shape* letter : letters) {
        if (isEnclosed(luma, *letter) && ++enclosed == kLeastLettersOfALine)
            return true;
    }
    return false;
}

void dropPictureAtTheRimOfDeepOutlines(const Luma& luma, std::vector<Row>& rows, Script script)
{
    for (Row& row : rows) {
        if (!liesAtTheRimOfDeepOutlines(luma, row, script))
            continue;
        std::vector<Shape> kept;
        std::vector<Shape> dropped;
        for (Shape& shape : row.shapes)
            (isEnclosed(luma, shape) ? kept : dropped).push_back(std::move(shape));
        row.shapes = std::move(kept);
        row.bounds = boundsOf(row.shapes);
        if (const std::optional<LineHeights> heights = heightsOf(row)) {
            const QRect line = row.bounds;
            for (Shape& shape : dropped) {
                if (isFullStopOf(shape.bounds, line, *heights)) {
                    row.bounds |= shape.bounds;
                    row.shapes.push_back(std::move(shape));
                }
            }
        }
        std::erase_if(row.loose, [&](const QRect& loose) { return !row.bounds.contains(loose); });
    }
}

}  // namespace vl::ink
