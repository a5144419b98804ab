#include "ocr_bridge/stop_rings.h"

#include "ocr_bridge/stems.h"

#include <vector>

namespace vl {
namespace {

// Tesseract's box of a small mark is tight about its ink, or a pixel short of it: the paper that
// surrounds the ring is looked for just beyond.
constexpr int kMargin = 2;
// The ground in the middle of a ring takes a few pixels; fewer are blur between two specks.
constexpr int kLeastInside = 3;

bool isPaper(const QImage& page, int x, int y)
{
    return page.constScanLine(y)[x] >= stems::kSeen;
}

}  // namespace

bool isRingOnPage(const QImage& page, const QRect& box)
{
    const QRect area = box.adjusted(-kMargin, -kMargin, kMargin, kMargin) & page.rect();
    if (area.width() <= 2 * kMargin || area.height() <= 2 * kMargin)
        return false;
    const auto indexOf = [&](int x, int y) {
        return std::size_t(y - area.top()) * std::size_t(area.width())
               + std::size_t(x - area.left());
    };
    // The paper reached from the area's edge, four ways.
    std::vector<bool> reached(std::size_t(area.width()) * std::size_t(area.height()));
    std::vector<QPoint> open;
    const auto reach = [&](int x, int y) {
        if (!area.contains(x, y) || reached[indexOf(x, y)] || !isPaper(page, x, y))
            return;
        reached[indexOf(x, y)] = true;
        open.emplace_back(x, y);
    };
    for (int x = area.left(); x <= area.right(); ++x) {
        reach(x, area.top());
        reach(x, area.bottom());
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        reach(area.left(), y);
        reach(area.right(), y);
    }
    while (!open.empty()) {
        const QPoint at = open.back();
        open.pop_back();
        reach(at.x() + 1, at.y());
        reach(at.x() - 1, at.y());
        reach(at.x(), at.y() + 1);
        reach(at.x(), at.y() - 1);
    }
    int inside = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            inside += isPaper(page, x, y) && !reached[indexOf(x, y)];
    }
    return inside >= kLeastInside;
}

}  // namespace vl
