#include "ocr_bridge/ellipses.h"

#include "ocr_bridge/marks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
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

// The pixels of ink (dark on white) of `page` within `box`.
int inkWithin(const QImage& page, const QRect& box)
{
    int pixels = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        pixels += int(std::count_if(row + box.left(), row + box.right() + 1,
                                    [](uchar level) { return level < kInk; }));
    }
    return pixels;
}

bool isWithin(double value, double least, double most)
{
    return value >= least && value <= most;
}

}  // namespace

bool arePointsOfAnEllipsis(std::span<const QRect> points, const QRect& characters)
{
    if (std::ssize(points) < kLeastPoints || characters.isEmpty())
        return false;
    // The characters' rows: the points stand about their middle, or lower, as a bold face sets
    // them.
    const int top = characters.top();
    const int rows = characters.height();
    const int right = characters.right();
    const auto middleOf = [](const QRect& box) { return (box.top() + box.bottom()) / 2.0; };
    const auto areaOf = [](const QRect& box) { return box.width() * box.height(); };
    const auto [smallest, largest] = std::ranges::minmax(points, {}, areaOf);
    if (areaOf(largest) > 3 * areaOf(smallest))
        return false;
    for (const QRect& point : points) {
        if (!isWithin((middleOf(point) - top) / rows, 0.3, 0.85)
            || std::abs(middleOf(point) - middleOf(points.front())) > 0.1 * rows)
            return false;
    }
    // After the last character, within a character's width of it, at one pitch: the gap between
    // the two signs of "……" is the pitch of the points within each.
    if (points.front().left() <= right || points.front().left() - right > rows)
        return false;
    std::vector<int> pitches;
    for (std::size_t at = 1; at < points.size(); ++at)
        pitches.push_back(points[at].left() - points[at - 1].left());
    std::vector<int> sorted = pitches;
    std::ranges::sort(sorted);
    const double pitch = sorted[sorted.size() / 2];
    return pitch >= points.front().width() + 1 && std::ranges::all_of(pitches, [&](int each) {
               return isWithin(each, 0.6 * pitch, 1.6 * pitch);
           });
}

QRect charactersAmong(std::span<const QRect> shapes)
{
    if (shapes.empty())
        return {};
    const int tallest = std::ranges::max(shapes, {}, &QRect::height).height();
    QRect characters;
    for (const QRect& shape : shapes) {
        if (shape.height() >= kLeastCharacterShare * tallest)
            characters |= shape;
    }
    return characters;
}

std::optional<Ellipsis> ellipsisEndingTheLine(const QImage& page)
{
    if (page.format() != QImage::Format_Grayscale8)
        return std::nullopt;
    std::vector<QRect> shapes = blotsIn(page, page.rect());
    if (std::ssize(shapes) <= kLeastPoints)
        return std::nullopt;
    const int tallest = std::ranges::max(shapes, {}, &QRect::height).height();
    const auto isPoint = [&](const QRect& box) {
        return box.width() <= kMostPointShare * tallest && box.height() <= kMostPointShare * tallest
               && isWithin(double(box.width()) / box.height(), 0.5, 2.0)
               && 2 * inkWithin(page, box) >= box.width() * box.height();
    };
    // The points follow the last character. Within the characters, the dots of strokes that a
    // brush face sets apart ("等", "这") are shapes of a point's size too, and were counted among
    // the ellipsis's, out of its row.
    const QRect ofCharacters = charactersAmong(shapes);
    std::ranges::sort(shapes, {}, &QRect::left);
    auto first = shapes.end();
    while (first != shapes.begin() && std::prev(first)->left() > ofCharacters.right()
           && isPoint(*std::prev(first)))
        --first;
    const std::vector<QRect> points(first, shapes.end());
    if (std::ssize(points) < kLeastPoints || ofCharacters.isEmpty())
        return std::nullopt;
    if (!arePointsOfAnEllipsis(points, ofCharacters))
        return std::nullopt;
    QRect box;
    for (const QRect& point : points)
        box |= point;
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
