#include "ocr_bridge/lattices.h"

#include "ocr_bridge/stems.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vl::ink {
namespace {

constexpr int kInk = 128;  // below it, a page's pixel is ink
// A box's mark, a letter or a digit on a key or a date in a calendar's day, leaves most of it
// dark on the page; the strokes of 国 or 田 in a heavy face cover a little more than half of
// their cell.
constexpr double kLeastFilledShare = 0.78;
// Smaller than that, the points of an ellipsis stand at one pitch too, as solid.
constexpr int kLeastSide = 10;
constexpr int kLeastInARow = 4;

struct Block {
    QRect bounds;
    std::vector<QPoint> pixels;
    int label = 0;
    bool isSolid = false;
};

// The blocks of ink on `pixels`, side by side connected, as tall as a box at least; `labels` tells
// for each pixel the label of the block of ink it is of, or 0 for paper.
std::vector<Block> blocksOf(const QImage& pixels, std::vector<int>& labels)
{
    const int width = pixels.width();
    const int height = pixels.height();
    labels.assign(std::size_t(width) * height, 0);
    std::vector<int>& seen = labels;
    int labelled = 0;
    const auto isInk = [&](int x, int y) { return pixels.constScanLine(y)[x] < kInk; };
    std::vector<Block> blocks;
    std::vector<QPoint> pending;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[std::size_t(y) * width + x] || !isInk(x, y))
                continue;
            Block block{.label = ++labelled};
            seen[std::size_t(y) * width + x] = block.label;
            pending.emplace_back(x, y);
            while (!pending.empty()) {
                const QPoint at = pending.back();
                pending.pop_back();
                block.pixels.push_back(at);
                block.bounds |= QRect(at, QSize(1, 1));
                for (const QPoint side :
                     {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                    const QPoint next = at + side;
                    if (next.x() < 0 || next.y() < 0 || next.x() >= width || next.y() >= height)
                        continue;
                    int& is = seen[std::size_t(next.y()) * width + next.x()];
                    if (!is && isInk(next.x(), next.y())) {
                        is = block.label;
                        pending.push_back(next);
                    }
                }
            }
            const QRect& bounds = block.bounds;
            block.isSolid =
                std::min(bounds.width(), bounds.height()) >= kLeastSide
                && double(block.pixels.size())
                       >= kLeastFilledShare * double(bounds.width()) * double(bounds.height());
            if (bounds.height() >= kLeastSide)
                blocks.push_back(std::move(block));
        }
    }
    return blocks;
}

// Whether two lengths are the same but for blur and a pixel or two of scaling.
bool isAbout(int a, int b)
{
    constexpr double kMostShare = 0.08;
    constexpr double kLeastSlack = 2;
    return std::abs(a - b) <= std::max(kLeastSlack, kMostShare * std::max(a, b));
}

bool isAlike(const QRect& a, const QRect& b)
{
    return isAbout(a.width(), b.width()) && isAbout(a.height(), b.height())
           && isAbout(a.top(), b.top()) && isAbout(a.bottom(), b.bottom());
}

// The pitch of the row of at least `least` blocks alike at one pitch, gaps between them, reaching
// across `leastSpan` pixels at least, in which each of `blocks` that `counts` stands, with
// nothing between them but blocks alike where `onlyBoxesBetween`; 0 where it stands in none.
template <class Counts>
std::vector<int> pitchesOfRows(const std::vector<Block>& blocks, Counts counts, int least,
                               int leastSpan, bool onlyBoxesBetween)
{
    std::vector<int> inRow(blocks.size());
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        if (!counts(blocks[index]))
            continue;
        const QRect& bounds = blocks[index].bounds;
        std::vector<int> lefts;
        for (const Block& other : blocks) {
            if (&other != &blocks[index] && counts(other) && isAlike(bounds, other.bounds))
                lefts.push_back(other.bounds.left());
        }
        if (std::ssize(lefts) + 1 < least)
            continue;
        const int slack = std::max(2, bounds.width() / 8);
        const auto standsAt = [&](int left) {
            return std::ranges::any_of(lefts,
                                       [&](int each) { return std::abs(each - left) <= slack; });
        };
        // Between two boxes of a row stands nothing but boxes alike, where the square 口 at the
        // left of each 哈 of a laugh has the rest of its character beside it; between two edges of
        // keys stand the keys' marks.
        const auto isClearAfter = [&](int left, int pitch) {
            if (!onlyBoxesBetween)
                return true;
            const QRect between(QPoint(left + bounds.width() + slack, bounds.top()),
                                QPoint(left + pitch - slack - 1, bounds.bottom()));
            return std::ranges::none_of(blocks, [&](const Block& other) {
                return other.bounds.intersects(between)
                       && !(other.isSolid && isAlike(other.bounds, bounds));
            });
        };
        // At the pitch to any fellow, the last of a row too, whose fellows stand to its left.
        for (const int left : lefts) {
            const int pitch = std::abs(left - bounds.left());
            if (pitch <= bounds.width())
                continue;
            int run = 1;
            for (int step = 1; standsAt(bounds.left() + step * pitch)
                               && isClearAfter(bounds.left() + (step - 1) * pitch, pitch);
                 ++step)
                ++run;
            for (int step = 1; standsAt(bounds.left() - step * pitch)
                               && isClearAfter(bounds.left() - step * pitch, pitch);
                 ++step)
                ++run;
            if (run >= least && (run - 1) * pitch + bounds.width() >= leastSpan) {
                inRow[index] = pitch;
                break;
            }
        }
    }
    return inRow;
}

// Whitens a block on `image` with the blur of its rim, which on its own reads as the box's
// outline, but not the ink of any other block beside it.
void whiten(QImage& image, const Block& block, const std::vector<int>& labels)
{
    constexpr int kRim = 2;
    if (image.isNull())
        return;
    const QRect area = block.bounds.adjusted(-kRim, -kRim, kRim, kRim) & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const int label = labels[std::size_t(y) * image.width() + x];
            if (label == 0 || label == block.label)
                row[x] = 255;
        }
    }
}

// Whitens the boxes of a lattice on the page and its other drawings; answers whether there were
// any.
bool eraseBoxesOfALattice(InkPage& page, int bandWidth)
{
    constexpr int kLeastEdgesInARow = 6;
    constexpr double kLeastSpanOfEdges = 0.6;  // of the band's width
    std::vector<int> labels;
    const std::vector<Block> blocks = blocksOf(page.pixels, labels);
    if (std::ssize(blocks) < kLeastInARow)
        return false;
    const std::vector<int> pitches = pitchesOfRows(
        blocks, [](const Block& block) { return block.isSolid; }, kLeastInARow, 0, true);
    const std::vector<int> edges = pitchesOfRows(
        blocks, [](const Block&) { return true; }, kLeastEdgesInARow,
        int(kLeastSpanOfEdges * bandWidth), false);
    std::vector<bool> boxes(blocks.size());
    for (std::size_t index = 0; index < blocks.size(); ++index)
        boxes[index] = pitches[index] > 0 || edges[index] > 0;
    if (std::ranges::none_of(boxes, [](bool is) { return is; }))
        return false;
    // What is left of a box that the line or another picture cut: a solid block within the place
    // of a box of the row, at its pitch, or one with the top or the foot of the row's boxes and
    // no wider than they.
    constexpr double kLeastWidthOfACutBox = 0.5;
    const auto isCutBoxOf = [&](const QRect& bounds, const Block& box) {
        const QRect& whole = box.bounds;
        const int pitch = pitches[std::size_t(&box - blocks.data())];
        if (pitch == 0)
            return false;
        const int step = int(std::lround(double(bounds.left() - whole.left()) / pitch));
        const QRect place = whole.translated(step * pitch, 0).adjusted(-2, -2, 2, 2);
        return place.contains(bounds)
               || (bounds.width() >= kLeastWidthOfACutBox * whole.width()
                   && (bounds.width() <= whole.width() || isAbout(bounds.width(), whole.width()))
                   && (isAbout(bounds.top(), whole.top())
                       || isAbout(bounds.bottom(), whole.bottom())));
    };
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        boxes[index] =
            boxes[index]
            || (blocks[index].isSolid && std::ranges::any_of(blocks, [&](const Block& box) {
                    return isCutBoxOf(blocks[index].bounds, box);
                }));
    }
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        if (!boxes[index])
            continue;
        for (QImage* image : {&page.pixels, &page.withoutStrokesApart, &page.withinOutline}) {
            if (image->size() == page.pixels.size())
                whiten(*image, blocks[index], labels);
        }
    }
    return true;
}

}  // namespace

InkPages withoutBoxesOfALattice(InkPages pages, int bandWidth)
{
    std::erase_if(pages, [&](InkPage& page) {
        const QImage& pixels = page.pixels;
        return eraseBoxesOfALattice(page, bandWidth)
               && stems::inkTop(pixels, pixels.rect()) > pixels.rect().bottom();
    });
    return pages;
}

}  // namespace vl::ink
