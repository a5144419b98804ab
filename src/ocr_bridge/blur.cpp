#include "ocr_bridge/blur.h"

#include "ocr_bridge/shapes.h"

#include <algorithm>

namespace vl::ink {
namespace {

// Steps from a shape's border to its outline, on average, for each 1280 pixels of the picture's
// width: letters are drawn at a size that goes with it.
constexpr double kLeastBlurredEdge = 1.8 / 1280;

// How far a shape's border lies from the dark of its outline, on average: a step or so where the
// picture is sharp, two and more where scaling it up blurred it.
double edgeWidthOf(const Luma& luma, const Shape& shape)
{
    const ShapeMask mask(shape);
    int steps = 0;
    int sides = 0;
    for (const QPoint at : shape.pixels) {
        for (const QPoint side : kSides) {
            if (mask.contains(at + side))
                continue;
            int step = 1;
            while (step <= kOutlineReach && luma.contains(at + step * side)
                   && luma.at(at + step * side) >= luma.dark())
                ++step;
            steps += step;
            ++sides;
        }
    }
    return double(steps) / std::max(sides, 1);
}

}  // namespace

// Whether the letters of a row have the soft edges of a picture scaled up from a smaller one. A
// band read again at twice the size is blurred by it, but so are its letters enlarged.
bool isBlurred(const Luma& luma, const Row& row)
{
    std::vector<double> edges;
    for (const Shape& shape : row.shapes)
        edges.push_back(edgeWidthOf(luma, shape));
    if (edges.empty())
        return false;
    const auto middle = edges.begin() + std::ssize(edges) / 2;
    std::ranges::nth_element(edges, middle);
    return *middle >= kLeastBlurredEdge * luma.rect().width();
}

// Whether each row of ideographs is blurred by scaling. The lines of one subtitle were scaled up
// together, and are blurred alike. But a line of hairlines keeps few pixels at the brightness of
// ink, specks of its thinnest strokes whose edges are steep, and its own edges tell blur less
// surely than those of a line of bolder strokes over or under it: a row as tall as a blurred one
// whose span it shares is blurred too.
std::vector<bool> blurredRowsOf(const Luma& luma, const std::vector<Row>& rows)
{
    constexpr double kLargestHeightChange = 1.0 / 4;
    std::vector<QRect> blurred;
    for (const Row& row : rows) {
        if (isBlurred(luma, row))
            blurred.push_back(row.bounds);
    }
    std::vector<bool> isBlurredRow;
    for (const Row& row : rows) {
        const QRect& line = row.bounds;
        isBlurredRow.push_back(std::ranges::any_of(blurred, [&](const QRect& other) {
            return line.left() <= other.right() && other.left() <= line.right()
                   && std::abs(line.height() - other.height())
                          <= kLargestHeightChange * std::max(line.height(), other.height());
        }));
    }
    return isBlurredRow;
}

}  // namespace vl::ink
