#include "ocr_bridge/twin_signs.h"

#include <algorithm>
#include <vector>

namespace vl::ink {
namespace {

constexpr int kInk = 128;

}  // namespace

double likenessOfInk(const QImage& pixels, const QRect& a, const QRect& b)
{
    const QRect page = pixels.rect();
    const QRect first = a & page;
    const QRect second = b & page;
    if (first.isEmpty() || second.isEmpty())
        return 0;
    const auto isInk = [&](int x, int y) {
        return page.contains(x, y) && pixels.constScanLine(y)[x] < kInk;
    };
    // A sign drawn twice holds as much ink in either place: most neighbours are told apart by
    // that alone, before any shift is tried.
    constexpr double kLeastShareOfInk = 0.8;
    const auto inkIn = [&](const QRect& area) {
        long ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += pixels.constScanLine(y)[x] < kInk;
        return ink;
    };
    const long inkOfFirst = inkIn(first);
    const long inkOfSecond = inkIn(second);
    if (std::min(inkOfFirst, inkOfSecond) < kLeastShareOfInk * std::max(inkOfFirst, inkOfSecond)
        || std::max(inkOfFirst, inkOfSecond) == 0)
        return 0;
    // The renderer places each sign at its own fraction of a pixel, and the cells of a line are
    // known only to a pixel or two: the best of small shifts is taken.
    const int reach = std::max(2, std::min(first.width(), first.height()) / 8);
    double best = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            long both = 0;
            long either = 0;
            for (int y = first.top(); y <= first.bottom(); ++y) {
                for (int x = first.left(); x <= first.right(); ++x) {
                    const bool inFirst = isInk(x, y);
                    const bool inSecond = isInk(x + second.left() - first.left() + dx,
                                                y + second.top() - first.top() + dy);
                    both += inFirst && inSecond;
                    either += inFirst || inSecond;
                }
            }
            if (either > 0)
                best = std::max(best, double(both) / double(either));
        }
    }
    return best;
}

}  // namespace vl::ink
