#include "ocr_bridge/ideograph_cells.h"

#include "vl_core/cjk.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace vl::ink {
namespace {

constexpr int kInk = 128;
constexpr double kIntoTheLastCell = 0.3;

struct Fit {
    double left = 0;
    double pitch = 0;
    int count = 0;
    double score = -1;  // the share of the cells' inner edges that fall between signs
};

}  // namespace

QRect Cells::cell(int index, const QRect& line) const
{
    // Within a pixel of the cell's edges lies the blank column between two signs, or the touch of
    // the neighbour's stroke.
    const int from = int(std::lround(left + index * pitch)) + 1;
    const int to = int(std::lround(left + (index + 1) * pitch)) - 1;
    return {from, line.top(), to - from, line.height()};
}

std::optional<Cells> cellsOfIdeographs(const QImage& pixels, const QRect& line, int signs)
{
    const QRect rows = line.adjusted(0, -2, 0, 2) & pixels.rect();
    if (rows.isEmpty() || signs < 3)
        return std::nullopt;
    std::vector<int> columns(pixels.width(), 0);
    int top = rows.bottom() + 1;
    int bottom = rows.top() - 1;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        bool inked = false;
        for (int x = 0; x < pixels.width(); ++x) {
            const bool dark = row[x] < kInk;
            columns[x] += dark;
            inked |= dark;
        }
        if (inked) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    const auto first = std::ranges::find_if(columns, [](int count) { return count > 0; });
    if (first == columns.end())
        return std::nullopt;
    const int inkLeft = int(first - columns.begin());
    const int inkRight = int(columns.rend()
                             - std::ranges::find_if(columns | std::views::reverse,
                                                    [](int count) { return count > 0; }))
                         - 1;
    const int height = bottom - top + 1;
    const auto isBetweenSigns = [&](double edge) {
        const int at = int(std::lround(edge));
        for (int x = std::max(0, at - 1); x <= std::min(int(columns.size()) - 1, at + 1); ++x) {
            if (columns[x] <= 1)
                return true;
        }
        return false;
    };
    std::vector<Fit> best(signs + 2);
    for (double pitch = 0.85 * height; pitch <= 1.5 * height; pitch += 0.25) {
        for (double left = inkLeft - 0.2 * pitch; left <= inkLeft; left += 0.5) {
            // The ink reaches well into the last cell: a stop lies in the first half of its
            // cell, but a grid whose last cell holds a sliver of the sign before is too fine.
            const int count = int(std::ceil((inkRight + 1 - left) / pitch));
            const double intoTheLast = inkRight + 1 - left - (count - 1) * pitch;
            if (count < 2 || count > signs + 1 || intoTheLast < kIntoTheLastCell * pitch)
                continue;
            int between = 0;
            for (int edge = 1; edge < count; ++edge)
                between += isBetweenSigns(left + edge * pitch);
            const double score = double(between) / (count - 1);
            if (score > best[count].score)
                best[count] = {left, pitch, count, score};
        }
    }
    // The line's own grid fits all of its cells' edges, or all but one where two strokes meet; a
    // grid of one cell more crosses signs at most of its edges. A line of open signs (一, 下, 个)
    // leaves blank columns where many of a finer grid's edges fall too: where the line's grid fits
    // every edge, one that crosses signs at two of its edges or more is no grid of the line.
    constexpr double kFits = 0.9;
    constexpr double kMisfits = 0.75;
    constexpr int kLeastCrossingsBesideAFullFit = 2;
    const Fit& fits = best[signs - 1];
    const Fit& finer = best[signs];
    const int crossings =
        finer.count > 1 ? int(std::lround((1 - finer.score) * (finer.count - 1))) : 0;
    const bool isFinerNoGrid =
        finer.score <= kMisfits || (fits.score == 1 && crossings >= kLeastCrossingsBesideAFullFit);
    if (fits.score < kFits || !isFinerNoGrid)
        return std::nullopt;
    return Cells{fits.left, fits.pitch, fits.count};
}

std::optional<std::vector<qsizetype>> signsInCells(const QString& text)
{
    const auto isInCells = [](QChar c) {
        const char16_t code = c.unicode();
        return isIdeograph(code) || (code >= 0x3000 && code <= 0x303F)
               || (code >= 0xFF01 && code <= 0xFF0F) || (code >= 0xFF1A && code <= 0xFF20)
               || code == u'…';
    };
    std::vector<qsizetype> at;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index].isSpace())
            continue;
        if (!isInCells(text[index]))
            return std::nullopt;
        at.push_back(index);
    }
    return at;
}

}  // namespace vl::ink
