#include "ocr_bridge/blots.h"

#include "ocr_bridge/stems.h"

#include <QRect>

#include <algorithm>
#include <vector>

namespace vl::ink {
namespace {

constexpr int kInk = 128;  // below it, a page's pixel is ink

struct Block {
    QRect bounds;
    int depth = 0;  // the farthest that any of its pixels lies from paper
};

// How far each pixel of a `width` × `height` page lies from the nearest that `isFar` is false of,
// counting steps to any of its eight neighbours; 0 for those. Beyond the page lies one where
// `isNearBeyond`, and none otherwise.
template <class IsFar>
std::vector<int> distancesOf(int width, int height, IsFar isFar, bool isNearBeyond)
{
    const int beyond = isNearBeyond ? 0 : width + height;
    std::vector<int> depths(std::size_t(width) * height);
    const auto at = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= width || y >= height ? beyond
                                                           : depths[std::size_t(y) * width + x];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isFar(x, y))
                continue;
            depths[std::size_t(y) * width + x] =
                1 + std::min({at(x - 1, y), at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1)});
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            int& depth = depths[std::size_t(y) * width + x];
            if (depth > 0)
                depth = std::min({depth, 1 + at(x + 1, y), 1 + at(x + 1, y + 1), 1 + at(x, y + 1),
                                  1 + at(x - 1, y + 1)});
        }
    }
    return depths;
}

// Whether the page holds a square of ink `side` wide anywhere, as any pixel that lies `side / 2 +
// 1` steps from paper has about it: a row must run through it at least that far, and as many rows
// above one another must. Most pages of a line hold none and are spared the measuring.
bool holdsASquareOfInk(const QImage& pixels, int side)
{
    const int width = pixels.width();
    std::vector<int> rowsOfLongRuns(std::size_t(width), 0);
    std::vector<bool> inALongRun(static_cast<std::size_t>(width));
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        std::fill(inALongRun.begin(), inALongRun.end(), false);
        for (int x = 0; x < width;) {
            if (row[x] >= kInk) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && row[end] < kInk)
                ++end;
            if (end - x >= side)
                std::fill(inALongRun.begin() + x, inALongRun.begin() + end, true);
            x = end;
        }
        for (int x = 0; x < width; ++x) {
            rowsOfLongRuns[x] = inALongRun[x] ? rowsOfLongRuns[x] + 1 : 0;
            if (rowsOfLongRuns[x] >= side)
                return true;
        }
    }
    return false;
}

std::vector<int> depthsOf(const QImage& pixels)
{
    return distancesOf(
        pixels.width(), pixels.height(),
        [&](int x, int y) { return pixels.constScanLine(y)[x] < kInk; }, true);
}

// The blocks of ink, side by side connected; `labels` tells for each pixel the index of its block
// plus one, or 0 for paper.
std::vector<Block> blocksOf(const std::vector<int>& depths, int width, int height,
                            std::vector<int>& labels)
{
    labels.assign(depths.size(), 0);
    std::vector<Block> blocks;
    std::vector<int> pending;
    for (int start = 0; start < int(depths.size()); ++start) {
        if (labels[start] || depths[start] == 0)
            continue;
        blocks.push_back({});
        Block& block = blocks.back();
        const int label = int(blocks.size());
        labels[start] = label;
        pending.push_back(start);
        int left = width;
        int top = height;
        int right = 0;
        int bottom = 0;
        while (!pending.empty()) {
            const int index = pending.back();
            pending.pop_back();
            const int x = index % width;
            const int y = index / width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            block.depth = std::max(block.depth, depths[index]);
            const auto visit = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    return;
                const int next = ny * width + nx;
                if (!labels[next] && depths[next] > 0) {
                    labels[next] = label;
                    pending.push_back(next);
                }
            };
            visit(x - 1, y);
            visit(x + 1, y);
            visit(x, y - 1);
            visit(x, y + 1);
        }
        block.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return blocks;
}

// Whether a block is solid through its middle, as a dot or a blot is, and a stroke along its
// length is not.
bool isSolid(const Block& block)
{
    constexpr double kLeastDepthShare = 0.25;  // of its longer side
    return block.depth >= kLeastDepthShare * std::max(block.bounds.width(), block.bounds.height());
}

// Whitens the blots on the page and its other drawings; answers whether there were any.
bool eraseBlots(InkPage& page)
{
    constexpr int kLeastDepth = 4;
    constexpr int kLeastDepthOverStrokes = 3;
    constexpr int kRim = 2;  // of blur about a blot, which reads as its outline alone
    const int width = page.pixels.width();
    const int height = page.pixels.height();
    if (!holdsASquareOfInk(page.pixels, 2 * kLeastDepth - 1))
        return false;
    const std::vector<int> depths = depthsOf(page.pixels);
    if (std::ranges::none_of(depths, [](int depth) { return depth >= kLeastDepth; }))
        return false;
    std::vector<int> labels;
    const std::vector<Block> blocks = blocksOf(depths, width, height, labels);
    std::vector<int> strokes;
    for (const Block& block : blocks) {
        if (!isSolid(block))
            strokes.push_back(block.depth);
    }
    // Without strokes, the page holds no line to read but a row of stops.
    int stroke = 0;
    if (!strokes.empty()) {
        const auto middle = strokes.begin() + std::ssize(strokes) / 2;
        std::ranges::nth_element(strokes, middle);
        stroke = *middle;
    }
    // A blot whole, and the blur about it, but not a stroke of a letter that touches it, beyond
    // where it leaves the blot.
    const int deep = std::max(kLeastDepth, kLeastDepthOverStrokes * stroke);
    std::vector<bool> isBlot(blocks.size());
    for (std::size_t index = 0; index < blocks.size(); ++index)
        isBlot[index] = blocks[index].depth >= deep && isSolid(blocks[index]);
    if (std::ranges::none_of(isBlot, [](bool is) { return is; }))
        return false;
    const std::vector<int> fromCores = distancesOf(
        width, height,
        [&](int x, int y) {
            const std::size_t at = std::size_t(y) * width + x;
            return depths[at] < deep || !isBlot[labels[at] - 1];
        },
        false);
    // Within its reach, a blot is whitened whole, and so is the blur about it; of what lies beyond,
    // a piece that the whitening parts from the rest and that ends within twice the reach is the
    // fringe of the blot, a sliver that another disc or the line's outline left of it, and a stroke
    // that leaves the blot runs on beyond.
    const int reach = deep + kRim;
    std::vector<bool> isWhitened(depths.size());
    std::vector<int> leftOver(depths.size(), 0);
    for (std::size_t at = 0; at < depths.size(); ++at) {
        const int label = labels[at];
        if (label != 0 && !isBlot[label - 1])
            continue;
        if (fromCores[at] <= reach)
            isWhitened[at] = true;
        else if (label != 0)
            leftOver[at] = 1;
    }
    std::vector<int> pieceOf;
    const std::vector<Block> pieces = blocksOf(leftOver, width, height, pieceOf);
    std::vector<int> farthestOf(pieces.size(), 0);
    for (std::size_t at = 0; at < depths.size(); ++at) {
        if (pieceOf[at] != 0)
            farthestOf[pieceOf[at] - 1] = std::max(farthestOf[pieceOf[at] - 1], fromCores[at]);
    }
    for (std::size_t at = 0; at < depths.size(); ++at) {
        if (pieceOf[at] != 0 && farthestOf[pieceOf[at] - 1] <= 2 * deep + kRim)
            isWhitened[at] = true;
    }
    for (QImage* image : {&page.pixels, &page.withoutStrokesApart, &page.withinOutline}) {
        if (image->size() != page.pixels.size())
            continue;
        for (int y = 0; y < height; ++y) {
            uchar* row = image->scanLine(y);
            for (int x = 0; x < width; ++x) {
                if (isWhitened[std::size_t(y) * width + x])
                    row[x] = 255;
            }
        }
    }
    return true;
}

}  // namespace

InkPages withoutBlots(InkPages pages)
{
    std::erase_if(pages, [&](InkPage& page) {
        const QImage& pixels = page.pixels;
        return eraseBlots(page) && stems::inkTop(pixels, pixels.rect()) > pixels.rect().bottom();
    });
    return pages;
}

}  // namespace vl::ink
