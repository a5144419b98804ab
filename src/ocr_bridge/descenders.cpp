#include "ocr_bridge/descenders.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <utility>

namespace vl::ink {
namespace {

// QRect's own test is a call into the library, and a trail asks it of every pixel it passes.
bool isWithin(const QRect& area, QPoint at)
{
    return at.x() >= area.left() && at.x() <= area.right() && at.y() >= area.top()
           && at.y() <= area.bottom();
}

// Of the pixels of `area` as bright as a trail, those from which a trail through such pixels could
// meet the ink of `row`: each run of them, corner to corner, that holds some of it. Over a busy
// picture thousands of specks lie below a line, within its reach, and the trail from most of them
// floods the picture about it and never meets a letter: they are told at once.
std::vector<char> reachingRowIn(const Luma& luma, const QRect& area, const std::vector<int>& rowOf,
                                int row)
{
    const std::size_t width = luma.rect().width();
    const auto indexOf = [&](QPoint at) {
        return std::size_t(at.y() - area.top()) * area.width() + at.x() - area.left();
    };
    std::vector<char> reaching(std::size_t(area.width()) * area.height());
    std::vector<char> seen(reaching.size());
    std::vector<QPoint> run;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen[indexOf({x, y})] || luma.at({x, y}) < kDimStroke)
                continue;
            run.assign(1, {x, y});
            seen[indexOf({x, y})] = 1;
            bool meetsRow = false;
            for (std::size_t next = 0; next < run.size(); ++next) {
                meetsRow = meetsRow || rowOf[run[next].y() * width + run[next].x()] == row;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint at = run[next] + QPoint(dx, dy);
                        if (!isWithin(area, at) || luma.at(at) < kDimStroke
                            || std::exchange(seen[indexOf(at)], 1))
                            continue;
                        run.push_back(at);
                    }
                }
            }
            for (const QPoint at : run)
                reaching[indexOf(at)] = meetsRow;
        }
    }
    return reaching;
}

// Of each pixel of a row's ink, which of the row's shapes is the first to hold it, or -1. A trail
// meets a row at a pixel of its ink, and the letter it meets is looked up there. The tails added
// to a row hold no pixel of its ink, so they never are that letter.
std::vector<int> firstLetterOfEachPixel(const Luma& luma, const std::vector<Row>& rows,
                                        const std::vector<int>& rowOfPixel)
{
    const std::size_t width = luma.rect().width();
    std::vector<int> letterOfPixel(rowOfPixel.size(), -1);
    for (int row = 0; row < std::ssize(rows); ++row) {
        const std::vector<Shape>& shapes = rows[std::size_t(row)].shapes;
        for (int index = 0; index < std::ssize(shapes); ++index) {
            const Shape& shape = shapes[std::size_t(index)];
            for (const QPoint at : shape.pixels) {
                const std::size_t pixel = at.y() * width + at.x();
                if (rowOfPixel[pixel] == row && letterOfPixel[pixel] < 0
                    && isWithin(shape.bounds, at))
                    letterOfPixel[pixel] = index;
            }
        }
    }
    return letterOfPixel;
}

}  // namespace

void addCutDescenders(const Luma& luma, std::vector<Row>& rows, std::vector<Shape>& faint)
{
    constexpr double kDescent = 0.5;       // of the height from the baseline to the line's top
    constexpr double kLargestMark = 0.45;  // of the height of the line's tall letters
    std::vector<std::optional<LineHeights>> lines;
    for (const Row& row : rows)
        lines.push_back(heightsOf(row));
    const std::size_t width = luma.rect().width();
    const std::vector<int> rowOfPixel = rowOfEachPixel(luma, rows);
    const auto rowAt = [&](QPoint at) { return rowOfPixel[at.y() * width + at.x()]; };
    // The trail from `seed` within `area`, up to the first pixel of a row's ink beyond `seed`. A
    // bright picture is as bright as the trail, and a trail that leads out of `area` is picture.
    struct Trail {
        std::vector<QPoint> pixels;
        int reached = -1;  // the row
        QPoint where;      // of its ink
        bool isOpen = false;
    };
    // Over a busy picture thousands of knobs are followed: what a trail saw is cleared after it
    // rather than a picture's worth of memory being cleared before each.
    std::vector<char> seen(width * luma.rect().height());
    const auto follow = [&](const std::vector<QPoint>& seed, const QRect& area) {
        Trail trail{.pixels = seed};
        const auto mark = [&](QPoint at) {
            return !std::exchange(seen[at.y() * width + at.x()], 1);
        };
        for (const QPoint at : seed)
            mark(at);
        for (std::size_t next = 0; next < trail.pixels.size(); ++next) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint at = trail.pixels[next] + QPoint(dx, dy);
                    const bool inArea = isWithin(area, at);
                    if (!inArea && luma.contains(at) && luma.at(at) >= kDimStroke) {
                        trail.isOpen = true;
                        return trail;
                    }
                    if (!inArea || luma.at(at) < kDimStroke || !mark(at))
                        continue;
                    if (rowAt(at) >= 0 && std::ranges::find(seed, at) == seed.end()) {
                        trail.reached = rowAt(at);
                        trail.where = at;
                        return trail;
                    }
                    trail.pixels.push_back(at);
                }
            }
        }
        return trail;
    };
    const auto trailOf = [&](const std::vector<QPoint>& seed, const QRect& area) {
        Trail trail = follow(seed, area);
        for (const QPoint at : trail.pixels)
            seen[at.y() * width + at.x()] = 0;
        if (trail.reached >= 0)
            seen[trail.where.y() * width + trail.where.x()] = 0;
        return trail;
    };
    // Whether the ink at `where` is of a letter that stands on the baseline, above `knob`: the
    // picture a line takes in, as its specks, does neither.
    const std::vector<int> letterOfPixel = firstLetterOfEachPixel(luma, rows, rowOfPixel);
    const auto isLetterAbove = [&](const Row& row, const LineHeights& line, QPoint where,
                                   const QRect& knob) {
        const int xHeight = line.baseline - line.xHeight;
        const int letter = letterOfPixel[where.y() * width + where.x()];
        if (letter < 0)
            return false;
        const QRect& bounds = row.shapes[std::size_t(letter)].bounds;
        return 4 * bounds.height() >= 3 * xHeight
               && std::abs(bounds.bottom() - line.baseline) <= slackOf(line)
               && knob.left() <= bounds.right() + xHeight / 2
               && knob.right() >= bounds.left() - xHeight / 2;
    };
    const auto below = [](std::vector<QPoint> pixels, int baseline) {
        Shape tail{.level = kDimStroke};
        std::erase_if(pixels, [&](QPoint at) { return at.y() <= baseline; });
        tail.pixels = std::move(pixels);
        for (const QPoint at : tail.pixels)
            tail.bounds |= QRect(at, QSize(1, 1));
        return tail;
    };
    const auto areaOf = [&](const QRect& from, const LineHeights& line) {
        const int descent = int(kDescent * (line.baseline - line.top));
        return from.adjusted(0, 0, 0, descent) & luma.rect().adjusted(1, 1, -1, -1);
    };
    // Of each row with a line, the area within which a trail from a knob may reach its ink; found
    // again once a tail widens the row.
    std::vector<QRect> areas(rows.size());
    const auto findAreaOf = [&](std::size_t index) {
        if (lines[index])
            areas[index] = areaOf(reachOf(rows[index].bounds), *lines[index]);
    };
    for (std::size_t index = 0; index < rows.size(); ++index)
        findAreaOf(index);
    // Whether a knob lies below the line of a row, within its reach, as the cut tail of one of its
    // letters does: asked first, since it is cheap and most faint shapes of a busy picture fail it.
    const auto mayHang = [&](const Shape& knob, std::size_t index) {
        if (!lines[index])
            return false;
        const LineHeights& line = *lines[index];
        return knob.bounds.top() > line.baseline && areas[index].contains(knob.bounds)
               && knob.bounds.width() <= line.baseline - line.xHeight;
    };
    // Of each row's area, where a trail could meet its ink; found again once a tail widens it.
    std::vector<std::optional<std::vector<char>>> reaching(rows.size());
    const auto mayReach = [&](const Shape& knob, std::size_t index, const QRect& area) {
        if (!reaching[index])
            reaching[index] = reachingRowIn(luma, area, rowOfPixel, int(index));
        const QPoint at = knob.pixels.front();
        return (*reaching[index])[std::size_t(at.y() - area.top()) * area.width() + at.x()
                                  - area.left()]
               != 0;
    };
    std::erase_if(faint, [&](Shape& knob) {
        const auto rowIndices = std::views::iota(std::size_t{0}, rows.size());
        if (knob.peak < kLeastPeak
            || std::ranges::none_of(
                rowIndices, [&](std::size_t index) { return mayHang(knob, index); })
            || std::ranges::any_of(knob.pixels, [&](QPoint at) { return rowAt(at) >= 0; }))
            return false;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (!mayHang(knob, index))
                continue;
            const LineHeights& line = *lines[index];
            const QRect& area = areas[index];
            if (!mayReach(knob, index, area))
                continue;
            const Trail trail = trailOf(knob.pixels, area);
            if (trail.isOpen || trail.reached != int(index)
                || !isLetterAbove(rows[index], line, trail.where, knob.bounds))
                continue;
            Shape tail = below(trail.pixels, line.baseline);
            tail.peak = knob.peak;
            rows[index].bounds |= tail.bounds;
            rows[index].shapes.push_back(std::move(tail));
            reaching[index].reset();
            findAreaOf(index);
            return true;
        }
        return false;
    });
    for (std::size_t index = 0; index < rows.size(); ++index) {
        Row& row = rows[index];
        if (!lines[index])
            continue;
        const LineHeights& line = *lines[index];
        std::vector<int> heights;
        for (const Shape& shape : row.shapes)
            heights.push_back(shape.bounds.height());
        const double largest = kLargestMark * quantileOf(heights, 9);
        const int slack = slackOf(line);
        std::vector<Shape> tails;
        for (const Shape& mark : row.shapes) {
            const QRect& bounds = mark.bounds;
            if (std::max(bounds.width(), bounds.height()) >= largest
                || std::abs(bounds.bottom() - line.baseline) > slack)
                continue;
            const int side = bounds.height();
            const QRect area = areaOf(bounds.adjusted(-side, -side, side, 0), line);
            if (!area.contains(bounds))
                continue;
            const Trail trail = trailOf(mark.pixels, area);
            Shape tail = below(trail.pixels, line.baseline);
            if (!trail.isOpen && trail.reached < 0 && tail.bounds.height() > slack + 1) {
                tail.peak = mark.peak;
                tails.push_back(std::move(tail));
            }
        }
        for (Shape& tail : tails) {
            row.bounds |= tail.bounds;
            row.shapes.push_back(std::move(tail));
        }
    }
}

}  // namespace vl::ink
