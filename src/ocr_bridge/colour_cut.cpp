#include "ocr_bridge/colour_cut.h"

#include "ocr_bridge/text_colour.h"

#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <ranges>
#include <utility>
#include <vector>

namespace vl::ink {

std::optional<int> cutBetweenColoursAmong(const QImage& image, const QImage& colours,
                                          std::span<const std::span<const QPoint>> letters)
{
    constexpr std::size_t kLeastShapesOfALine = 3;
    constexpr double kLeastShareOfAGroup = 0.05;  // of the pixels of the shapes grouped
    struct Group {
        Chroma colour;
        std::vector<QRect> bounds;
        std::size_t pixels = 0;
    };
    std::vector<Group> groups;
    std::size_t all = 0;
    for (const auto shape : letters) {
        const Chroma colour = textColourOf(colours, std::span(&shape, 1));
        const auto group = std::ranges::find_if(
            groups, [&](const Group& each) { return isSameColour(each.colour, colour); });
        Group& of = group != groups.end() ? *group : groups.emplace_back(Group{colour, {}, 0});
        const auto [left, right] = std::ranges::minmax(shape | std::views::transform(&QPoint::x));
        const auto [top, bottom] = std::ranges::minmax(shape | std::views::transform(&QPoint::y));
        of.bounds.push_back(QRect(QPoint(left, top), QPoint(right, bottom)));
        of.pixels += shape.size();
        all += shape.size();
    }
    if (groups.size() < 2)
        return std::nullopt;
    std::ranges::sort(groups, std::ranges::greater(), &Group::pixels);
    // The row of a line of one colour: its shapes all lie within a line's height of their median
    // middle, the line being twice as tall as the median shape, for ascenders, descenders and
    // marks.
    struct Rows {
        int top;
        int bottom;
    };
    const auto rowsOf = [&](const Group& group) -> std::optional<Rows> {
        if (group.bounds.size() < kLeastShapesOfALine
            || double(group.pixels) < kLeastShareOfAGroup * double(all))
            return std::nullopt;
        std::vector<int> middles;
        std::vector<int> heights;
        for (const QRect& bounds : group.bounds) {
            middles.push_back(bounds.center().y());
            heights.push_back(bounds.height());
        }
        std::ranges::nth_element(middles, middles.begin() + middles.size() / 2);
        std::ranges::nth_element(heights, heights.begin() + heights.size() / 2);
        const int middle = middles[middles.size() / 2];
        const int height = heights[heights.size() / 2];
        Rows rows{image.height(), -1};
        for (const QRect& bounds : group.bounds) {
            if (std::abs(bounds.center().y() - middle) > height)
                return std::nullopt;
            rows.top = std::min(rows.top, bounds.top());
            rows.bottom = std::max(rows.bottom, bounds.bottom());
        }
        return rows;
    };
    // The other colour may be that of the bright cells of a busy picture too, as white is, strewn
    // all over the band: its line is the row as tall as the first line, beside it, that holds the
    // most of its shapes.
    constexpr double kMostGapOfLines = 0.8;  // of the line's height
    const auto cutBeside = [&](const Rows& line, const Group& other) -> std::optional<int> {
        const int height = line.bottom - line.top + 1;
        std::optional<int> cut;
        std::size_t most = kLeastShapesOfALine - 1;
        for (const QRect& from : other.bounds) {
            const bool isAbove = from.bottom() < line.top;
            if (!isAbove && from.top() <= line.bottom)
                continue;
            std::size_t count = 0;
            int nearest = isAbove ? -1 : image.height();
            for (const QRect& bounds : other.bounds) {
                const int offset = bounds.center().y() - from.center().y();
                const bool onSide =
                    isAbove ? bounds.bottom() < line.top : bounds.top() > line.bottom;
                if (onSide && offset >= 0 && offset < height) {
                    ++count;
                    nearest = isAbove ? std::max(nearest, bounds.bottom())
                                      : std::min(nearest, bounds.top());
                }
            }
            // The lines of one subtitle are set a line apart: a lit sign of another colour set
            // well above the subtitle is the picture's.
            const int gap = isAbove ? line.top - nearest : nearest - line.bottom;
            if (count > most && gap <= kMostGapOfLines * height) {
                most = count;
                cut = isAbove ? (nearest + line.top + 1) / 2 : (line.bottom + nearest + 1) / 2;
            }
        }
        return cut;
    };
    for (const auto [line, other] : {std::pair(0, 1), std::pair(1, 0)}) {
        if (const std::optional<Rows> rows = rowsOf(groups[line]))
            return cutBeside(*rows, groups[other]);
    }
    return std::nullopt;
}

}  // namespace vl::ink
