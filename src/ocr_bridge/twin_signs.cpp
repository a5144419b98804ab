#include "ocr_bridge/twin_signs.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vl::ink {
namespace {

constexpr int kInk = 128;

bool isInk(const QImage& pixels, int x, int y)
{
    return x >= 0 && y >= 0 && x < pixels.width() && y < pixels.height()
           && pixels.constScanLine(y)[x] < kInk;
}

// The box of the ink within `area`, none where it holds none.
std::optional<QRect> inkBoxIn(const QImage& pixels, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(pixels, x, y))
                box |= QRect(x, y, 1, 1);
    if (box.isEmpty())
        return std::nullopt;
    return box;
}

// The ink of `from` that lies further than a pixel from any ink of `to`, laid `dx`, `dy` off it.
long strayInk(const QImage& pixels, const QRect& from, const QRect& to, int dx, int dy)
{
    long stray = 0;
    for (int y = from.top(); y <= from.bottom(); ++y) {
        for (int x = from.left(); x <= from.right(); ++x) {
            if (!isInk(pixels, x, y))
                continue;
            const int atX = x - from.left() + to.left() + dx;
            const int atY = y - from.top() + to.top() + dy;
            bool near = false;
            for (int ny = atY - 1; ny <= atY + 1 && !near; ++ny)
                for (int nx = atX - 1; nx <= atX + 1 && !near; ++nx)
                    near = to.contains(nx, ny) && isInk(pixels, nx, ny);
            stray += !near;
        }
    }
    return stray;
}

}  // namespace

double likenessOfInk(const QImage& pixels, const QRect& a, const QRect& b)
{
    const std::optional<QRect> first = inkBoxIn(pixels, a & pixels.rect());
    const std::optional<QRect> second = inkBoxIn(pixels, b & pixels.rect());
    if (!first || !second)
        return 0;
    // A sign drawn twice fills a box of one size, to the pixel that its place between pixels
    // blurs into.
    constexpr int kSlack = 2;
    constexpr double kLeastCover = 0.7;  // of the ink of either, by that of both
    if (std::abs(first->width() - second->width()) > kSlack
        || std::abs(first->height() - second->height()) > kSlack)
        return 0;
    long ink = 0;
    for (const QRect& box : {*first, *second})
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ink += isInk(pixels, x, y);
    // Laid over each other as well as a pixel or two of shift allow, the two cover each other's
    // ink but for a rim of blur, and leave none astray beyond it: a stroke that one sign has and
    // the other lacks, though as small as the dot of 太 beside 大, stays astray.
    double best = 0;
    for (int dy = -kSlack; dy <= kSlack; ++dy) {
        for (int dx = -kSlack; dx <= kSlack; ++dx) {
            long both = 0;
            long either = 0;
            for (int y = first->top(); y <= first->bottom(); ++y) {
                for (int x = first->left(); x <= first->right(); ++x) {
                    const bool inFirst = isInk(pixels, x, y);
                    const bool inSecond = isInk(pixels, x - first->left() + second->left() + dx,
                                                y - first->top() + second->top() + dy);
                    both += inFirst && inSecond;
                    either += inFirst || inSecond;
                }
            }
            const double covered = either > 0 ? double(both) / double(either) : 0;
            if (covered < kLeastCover)
                continue;
            const long stray = strayInk(pixels, *first, *second, dx, dy)
                               + strayInk(pixels, *second, *first, -dx, -dy);
            best = std::max(best, 1.0 - double(stray) / double(ink));
        }
    }
    return best;
}

}  // namespace vl::ink
