#include "ocr_bridge/ellipses.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace vl::ink {
namespace {

constexpr int kInk = 128;
// Three points make the shortest ellipsis; two are as likely a colon turned or two specks.
constexpr int kLeastPoints = 3;
// A point is a square at most this share of the line's height across, and the line's characters
// are shapes at least half as tall as the tallest.
constexpr double kMostPointShare = 0.25;
constexpr double kLeastCharacterShare = 0.5;

struct Shape {
    QRect box;
    int pixels = 0;
};

std::vector<Shape> shapesOf(const QImage& page)
{
    const int width = page.width();
    const int height = page.height();
    std::vector<char> seen(std::size_t(width) * height, 0);
    std::vector<Shape> shapes;
    std::vector<QPoint> stack;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (seen[std::size_t(y) * width + x] || page.constScanLine(y)[x] >= kInk)
                continue;
            Shape shape{QRect(x, y, 1, 1), 0};
            seen[std::size_t(y) * width + x] = 1;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const QPoint at = stack.back();
                stack.pop_back();
                ++shape.pixels;
                shape.box = shape.box.united(QRect(at, QSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = at.x() + dx;
                        const int ny = at.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height
                            || seen[std::size_t(ny) * width + nx]
                            || page.constScanLine(ny)[nx] >= kInk)
                            continue;
                        seen[std::size_t(ny) * width + nx] = 1;
                        stack.push_back({nx, ny});
                    }
            }
            shapes.push_back(shape);
        }
    return shapes;
}

bool isWithin(double value, double least, double most)
{
    return value >= least && value <= most;
}

}  // namespace

std::optional<Ellipsis> ellipsisEndingTheLine(const QImage& page)
{
    if (page.format() != QImage::Format_Grayscale8)
        return std::nullopt;
    std::vector<Shape> shapes = shapesOf(page);
    if (std::ssize(shapes) <= kLeastPoints)
        return std::nullopt;
    const int tallest = std::ranges::max(shapes, {}, [](const Shape& shape) {
                            return shape.box.height();
                        }).box.height();
    const auto isPoint = [&](const Shape& shape) {
        const QRect& box = shape.box;
        return box.width() <= kMostPointShare * tallest && box.height() <= kMostPointShare * tallest
               && isWithin(double(box.width()) / box.height(), 0.5, 2.0)
               && 2 * shape.pixels >= box.width() * box.height();
    };
    std::ranges::sort(shapes, {}, [](const Shape& shape) { return shape.box.left(); });
    auto first = shapes.end();
    while (first != shapes.begin() && isPoint(*std::prev(first)))
        --first;
    const std::vector<Shape> points(first, shapes.end());
    std::vector<Shape> characters;
    std::copy_if(shapes.begin(), first, std::back_inserter(characters), [&](const Shape& shape) {
        return shape.box.height() >= kLeastCharacterShare * tallest;
    });
    if (std::ssize(points) < kLeastPoints || characters.empty())
        return std::nullopt;

    // The characters' rows: the points stand about their middle.
    int top = page.height();
    int bottom = 0;
    int right = 0;
    for (const Shape& character : characters) {
        top = std::min(top, character.box.top());
        bottom = std::max(bottom, character.box.bottom());
        right = std::max(right, character.box.right());
    }
    const int rows = bottom - top + 1;
    const auto middleOf = [](const QRect& box) { return (box.top() + box.bottom()) / 2.0; };
    const auto [smallest, largest] = std::ranges::minmax(
        points, {}, [](const Shape& shape) { return shape.box.width() * shape.box.height(); });
    if (largest.box.width() * largest.box.height()
        > 3 * smallest.box.width() * smallest.box.height())
        return std::nullopt;
    QRect box;
    for (const Shape& point : points) {
        if (!isWithin((middleOf(point.box) - top) / rows, 0.3, 0.7)
            || std::abs(middleOf(point.box) - middleOf(points.front().box)) > 0.1 * rows)
            return std::nullopt;
        box = box.united(point.box);
    }
    // After the last character, within a character's width of it, at one pitch: the gap between
    // the two signs of "……" is the pitch of the points within each.
    if (points.front().box.left() <= right || points.front().box.left() - right > rows)
        return std::nullopt;
    std::vector<int> pitches;
    for (std::size_t at = 1; at < points.size(); ++at)
        pitches.push_back(points[at].box.left() - points[at - 1].box.left());
    std::vector<int> sorted = pitches;
    std::ranges::sort(sorted);
    const double pitch = sorted[sorted.size() / 2];
    if (pitch < points.front().box.width() + 1
        || !std::ranges::all_of(
            pitches, [&](int each) { return isWithin(each, 0.6 * pitch, 1.6 * pitch); }))
        return std::nullopt;
    return Ellipsis{box,
                    std::ssize(points) > kLeastPoints ? QStringLiteral("……") : QStringLiteral("…")};
}

QImage withoutEllipsis(const QImage& page, const Ellipsis& ellipsis)
{
    QImage without = page.copy();
    const QRect points = ellipsis.points.adjusted(-1, -1, 1, 1).intersected(without.rect());
    for (int y = points.top(); y <= points.bottom(); ++y)
        std::fill_n(without.scanLine(y) + points.left(), points.width(), uchar(255));
    return without;
}

}  // namespace vl::ink
