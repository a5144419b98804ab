#include "ocr_bridge/stops_of_ideographs.h"

#include <algorithm>
#include <array>

namespace vl::ink {
namespace {

// Of the line's height, which is a character's: the gap before a stop, and the sizes of its ring.
constexpr double kMostGap = 1.0;
constexpr double kLeastTop = 1.0 / 3;
constexpr double kLeastRing = 0.12;
constexpr double kMostRing = 0.4;
// A ring is about as wide as it is tall, however the blur broke it.
constexpr double kMostRingElongation = 2;
// A ring broken into specks still shows most of its pixels; a speck or two of the picture do not.
constexpr std::size_t kLeastRingPixels = 5;

// Whether the specks lie all round `middle`, as the pieces of a broken ring do: in three of the
// four quarters about it at least, and none on it, where the ring has its hole.
bool isRoundAbout(std::span<const Shape> specks, QPoint middle, int leastQuarters = 3)
{
    std::array<bool, 4> quarters{};
    for (const Shape& speck : specks) {
        for (const QPoint at : speck.pixels) {
            if (at == middle)
                return false;
            quarters[(at.x() > middle.x() ? 1 : 0) + (at.y() > middle.y() ? 2 : 0)] = true;
        }
    }
    return std::ranges::count(quarters, true) >= leastQuarters;
}

bool hasTheSizeOfAStop(const QRect& ring, std::size_t pixels, const QRect& line)
{
    const double height = line.height();
    const int longer = std::max(ring.width(), ring.height());
    const int shorter = std::min(ring.width(), ring.height());
    return pixels >= kLeastRingPixels && longer >= kLeastRing * height
           && longer <= kMostRing * height && kMostRingElongation * shorter >= longer;
}

// The darkest of the pixels at `middle` and about it. An outline drawn within a ring's hole may
// leave a pixel of the ground at its very middle, as bright as the ring's blurred rim.
int darkestAbout(const Luma& luma, QPoint middle)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint at = middle + QPoint(dx, dy);
            if (luma.contains(at))
                darkest = std::min(darkest, luma.at(at));
        }
    }
    return darkest;
}

}  // namespace

bool liesWhereAStopOfIdeographsDoes(const QRect& speck, const QRect& line)
{
    const int height = line.height();
    return speck.left() > line.right() && speck.left() - line.right() <= kMostGap * height
           && speck.top() >= line.top() + kLeastTop * height && speck.bottom() <= line.bottom();
}

bool isStopOfIdeographs(std::span<const Shape> specks, const QRect& line)
{
    QRect ring;
    std::size_t pixels = 0;
    for (const Shape& speck : specks) {
        ring |= speck.bounds;
        pixels += speck.pixels.size();
    }
    return hasTheSizeOfAStop(ring, pixels, line) && isRoundAbout(specks, ring.center());
}

bool isWholeRingOfAStop(const Luma& luma, std::span<const Shape> specks, const QRect& line)
{
    if (!isStopOfIdeographs(specks, line))
        return false;
    QRect ring;
    int level = 255;
    for (const Shape& speck : specks) {
        ring |= speck.bounds;
        level = std::min(level, speck.level);
    }
    const QPoint middle = ring.center();
    return isRoundAbout(specks, middle, 4) && darkestAbout(luma, middle) < level;
}

namespace {

// Whether the specks meet every way out of the middle of `bounds`, left, right, up and down, as a
// ring does about its hole; a comma's head and tail, which lie in all four quarters about the
// middle too, leave ways out.
bool enclosesItsMiddle(std::span<const Shape> specks, const QRect& bounds)
{
    const QPoint middle = bounds.center();
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    for (const Shape& speck : specks) {
        for (const QPoint at : speck.pixels) {
            left = left || (at.y() == middle.y() && at.x() < middle.x());
            right = right || (at.y() == middle.y() && at.x() > middle.x());
            up = up || (at.x() == middle.x() && at.y() < middle.y());
            down = down || (at.x() == middle.x() && at.y() > middle.y());
        }
    }
    return left && right && up && down;
}

}  // namespace

void keepRingSetApart(const Luma& luma, Row& row)
{
    if (row.shapes.size() < 2 || !row.stopOfIdeographs.empty())
        return;
    int tallest = 0;
    for (const Shape& shape : row.shapes)
        tallest = std::max(tallest, shape.bounds.height());
    QRect characters;
    for (const Shape& shape : row.shapes) {
        if (shape.bounds.height() > kMostRing * tallest)
            characters |= shape.bounds;
    }
    // The quote after the stop hangs in the upper half of the line; the ring lies below it, as one
    // shape or as the pieces of it found both bright and faint.
    const int middle = characters.center().y();
    const auto isBeyond = [&](const Shape& shape) {
        return shape.bounds.left() > characters.right() && shape.bounds.bottom() >= middle;
    };
    std::vector<Shape> ring;
    QRect bounds;
    for (const Shape& shape : row.shapes) {
        if (isBeyond(shape)) {
            ring.push_back(shape);
            bounds |= shape.bounds;
        }
    }
    if (ring.empty() || !liesWhereAStopOfIdeographsDoes(bounds, characters)
        || !isWholeRingOfAStop(luma, ring, characters) || !enclosesItsMiddle(ring, bounds))
        return;
    std::erase_if(row.shapes, isBeyond);
    row.stopOfIdeographs = std::move(ring);
}

void joinStopOfIdeographs(Row& row)
{
    if (!row.shapes.empty() && !row.stopOfIdeographs.empty()) {
        QRect ring;
        for (Shape& speck : row.stopOfIdeographs) {
            ring |= speck.bounds;
            row.shapes.push_back(std::move(speck));
        }
        row.bounds |= ring;
        row.stopRing = ring;
    }
    row.stopOfIdeographs.clear();
}

}  // namespace vl::ink
