#include "ocr_bridge/ink_ideographs.h"

#include "ocr_bridge/blur.h"
#include "ocr_bridge/faint_strokes.h"
#include "ocr_bridge/hairlines.h"
#include "ocr_bridge/ink_pages.h"
#include "ocr_bridge/ink_rows.h"
#include "ocr_bridge/specks.h"
#include "ocr_bridge/stops_of_ideographs.h"
#include "ocr_bridge/within_outline.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace vl::ink {
namespace {

// Whether the picture just above and below a line, beyond its outline, is commonly as bright as
// ink and of the text's colour, or as dark as the outline and strewn with bright cells. A dark
// ground without any, however grainy, shows nothing between the outlines of two strokes that
// could pass for a stroke: the faint strokes apart from the line's ink are its own, as the
// hairline bars and hooks of a Ming face at 360 and 480 lines are, and a page without them reads
// another character surely ("吧" as "巴", "晚" as "免").
bool isPaleOrDarkBeside(const Luma& luma, const Row& row)
{
    constexpr int kCommonTenths = 7;
    constexpr int kPixelsPerBrightOne = 200;  // at most, beside a line over bright cells
    std::vector<int> ofTextColour;
    std::vector<int> levels;
    for (const QRect& strip : stripsBeside(row.bounds)) {
        const QRect within = strip & luma.rect();
        for (int y = within.top(); y <= within.bottom(); ++y) {
            for (int x = within.left(); x <= within.right(); ++x) {
                levels.push_back(luma.at({x, y}));
                ofTextColour.push_back(luma.isOffColour({x, y}) ? 0 : levels.back());
            }
        }
    }
    const auto bright = std::ranges::count_if(levels, [](int level) { return level >= kBright; });
    return !levels.empty()
           && (quantileOf(std::move(ofTextColour), kCommonTenths) >= kLeastPeak
               || (kPixelsPerBrightOne * bright >= std::ssize(levels)
                   && quantileOf(std::move(levels), kCommonTenths) <= luma.dark()));
}

// The marks that `shapes` make, those that overlap joined in one.
std::vector<QRect> marksOf(const std::vector<Shape>& shapes)
{
    std::vector<QRect> marks;
    for (const Shape& shape : shapes) {
        const auto same = std::ranges::find_if(
            marks, [&](const QRect& mark) { return mark.intersects(shape.bounds); });
        if (same == marks.end())
            marks.push_back(shape.bounds);
        else
            *same |= shape.bounds;
    }
    return marks;
}

// Whether the shapes over the columns of `last`, the row's last shape but small marks high in it,
// are an exclamation or a question mark after the characters `before`: a stroke or a hook above
// its point, narrower than half a character and half as tall as one at least, within the rows of
// the characters and a cell's width of them.
bool isExclamationOrQuestionMark(const Row& row, const Shape& last, const QRect& before)
{
    constexpr std::size_t kPartsOfTheMark = 2;
    QRect mark;
    std::vector<Shape> shapes;
    for (const Shape& shape : row.shapes) {
        const QRect& bounds = shape.bounds;
        if (bounds.left() > before.right() && bounds.left() <= last.bounds.right()
            && bounds.right() >= last.bounds.left()) {
            mark |= bounds;
            shapes.push_back(shape);
        }
    }
    const std::vector<QRect> parts = marksOf(shapes);
    const int height = before.height();
    const int slack = height / 8;
    const auto isAbove = [](const QRect& a, const QRect& b) { return a.bottom() < b.top(); };
    return parts.size() == kPartsOfTheMark
           && (isAbove(parts[0], parts[1]) || isAbove(parts[1], parts[0]))
           && mark.left() - before.right() <= height && 2 * mark.width() <= height
           && 2 * mark.height() >= height && mark.top() >= before.top() - slack
           && mark.bottom() <= before.bottom() + slack;
}

// The right edge of the mark that ends the row: of the specks of the ring of its stop, as blur
// broke it, or of a ring that stayed whole, the row's last shape but small marks high in it,
// lying where a stop after the characters before it does; or of an exclamation or a question
// mark. None where the row ends otherwise.
std::optional<int> rightOfTheStop(const Row& row, const std::function<bool(const Shape&)>& isHigh)
{
    if (!row.stopOfIdeographs.empty()) {
        int reached = 0;
        for (const Shape& speck : row.stopOfIdeographs)
            reached = std::max(reached, speck.bounds.right());
        return reached;
    }
    const Shape* last = nullptr;
    for (const Shape& shape : row.shapes) {
        if (!isHigh(shape) && (last == nullptr || shape.bounds.right() > last->bounds.right()))
            last = &shape;
    }
    if (last == nullptr)
        return std::nullopt;
    QRect before;
    for (const Shape& shape : row.shapes) {
        if (shape.bounds.right() < last->bounds.left())
            before |= shape.bounds;
    }
    if (before.isEmpty())
        return std::nullopt;
    const int size = std::max(last->bounds.width(), last->bounds.height());
    if (liesWhereAStopOfIdeographsDoes(last->bounds, before) && 2 * size <= before.height())
        return last->bounds.right();
    if (isExclamationOrQuestionMark(row, *last, before))
        return last->bounds.right();
    return std::nullopt;
}

// How many marks `shapes` make, counting those that overlap as one.
std::size_t marksIn(const std::vector<Shape>& shapes)
{
    return marksOf(shapes).size();
}

// A quotation that the line opened may close after its stop, in two small commas that stand high
// in a cell of their own, beyond the ring: farther from the last character than a sign's reach,
// where the specks of the picture are left out. Those beside the ring are the stop's, kept with it;
// after a whole ring, only a pair of them is taken for a quote.
std::vector<Shape> quoteAfterTheStop(const Row& row)
{
    constexpr std::size_t kMarksOfAQuote = 2;
    const int height = row.bounds.height();
    const int middle = row.bounds.top() + height / 2;
    const auto isHigh = [&](const Shape& shape) {
        return shape.bounds.bottom() < middle
               && 2 * std::max(shape.bounds.width(), shape.bounds.height()) <= height;
    };
    const std::optional<int> stop = rightOfTheStop(row, isHigh);
    if (!stop)
        return {};
    int reached = *stop;
    std::vector<const Shape*> beyond;
    for (const Shape& shape : row.shapes) {
        if (shape.bounds.left() > reached && isHigh(shape))
            beyond.push_back(&shape);
    }
    std::ranges::sort(beyond, {}, [](const Shape* shape) { return shape->bounds.left(); });
    std::vector<Shape> quote;
    for (const Shape* mark : beyond) {
        // A mark found both bright and faint is one mark.
        if (std::ranges::any_of(
                quote, [&](const Shape& taken) { return taken.bounds.intersects(mark->bounds); })) {
            quote.push_back(*mark);
            continue;
        }
        if (marksIn(quote) == kMarksOfAQuote || mark->bounds.left() - reached > height)
            break;
        reached = std::max(reached, mark->bounds.right());
        quote.push_back(*mark);
    }
    if (row.stopOfIdeographs.empty() && marksIn(quote) < kMarksOfAQuote)
        return {};
    return quote;
}

// The picture seen through a gap between the outlines of a character's strokes, over a picture as
// bright as the text, is ringed by their outlines as a stroke is, and read as one ("了" as "可" or
// "弛"). But a line's shadow is cast to one side: beyond the outline on that side of a
// stroke lies its shadow too, before the picture shows again, while a patch of the picture between
// strokes lies in the shadow of those on the other side of it, and meets the outline of those on
// this side alone. How far the dark reaches beyond each side of a shape tells which it is. The
// picture shows so only where it is as bright as ink about the line: over scenery of many levels,
// the dark beyond a stroke ends wherever a bright speck of it lies, and tells nothing.
constexpr int kFarthestDarkBeyond = 24;  // pixels: past that, the ground is dark
constexpr int kLeastDarkRuns = 6;        // on a side, to judge it
constexpr int kLeastShadowDepth = 2;     // pixels more of dark on the shadow's side
constexpr int kLeastJudgedShapes = 4;    // that tell where the shadow is cast
constexpr int kLeastJudgedPixels = 30;
constexpr int kThinnestTenths = 2;  // of the dark beyond a side, where the outline alone lies
constexpr int kPaleTenths = 3;      // of the picture beside the line, below the peak of ink at most
constexpr std::array kSteps{QPoint(1, 0),  QPoint(1, 1),   QPoint(0, 1),  QPoint(-1, 1),
                            QPoint(-1, 0), QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1)};

// How far the dark reaches from the shape's edge towards each of kSteps, in the middle of its
// border, where it ends in bright pixels of another shape or of the picture; none for a side that
// meets too few of those.
std::array<std::optional<int>, kSteps.size()> darkBeyondOf(const Luma& luma, const Shape& shape)
{
    const ShapeMask mask(shape);
    std::array<std::optional<int>, kSteps.size()> beyond;
    for (std::size_t side = 0; side < kSteps.size(); ++side) {
        const QPoint step = kSteps[side];
        std::vector<int> runs;
        for (const QPoint at : shape.pixels) {
            if (!luma.contains(at + step) || mask.contains(at + step)
                || luma.at(at + step) >= kBright)
                continue;
            for (int reach = 1; reach <= kFarthestDarkBeyond; ++reach) {
                const QPoint next = at + reach * step;
                if (!luma.contains(next))
                    break;
                if (luma.at(next) >= kBright) {
                    if (!mask.contains(next))
                        runs.push_back(reach - 1);
                    break;
                }
            }
        }
        if (std::ssize(runs) >= kLeastDarkRuns)
            beyond[side] = quantileOf(std::move(runs), kThinnestTenths);
    }
    return beyond;
}

// Whether the picture just above and below the line, across the columns of `shape` and as far
// again as the line is high to either hand, is nearly all as bright as ink.
bool isPaleAbout(const Luma& luma, const Shape& shape, const QRect& line)
{
    const int reach = line.height();
    const QRect across(shape.bounds.left() - reach, line.top(), shape.bounds.width() + 2 * reach,
                       line.height());
    std::vector<int> levels;
    for (const QRect& strip : stripsBeside(across)) {
        const QRect within = strip & luma.rect();
        for (int y = within.top(); y <= within.bottom(); ++y) {
            for (int x = within.left(); x <= within.right(); ++x)
                levels.push_back(luma.at({x, y}));
        }
    }
    return !levels.empty() && quantileOf(std::move(levels), kPaleTenths) >= kLeastPeak;
}

// How much farther the dark reaches beyond the shape towards kSteps[side] than away from it.
std::optional<int> depthTowards(const std::array<std::optional<int>, kSteps.size()>& beyond,
                                std::size_t side)
{
    const auto& towards = beyond[side];
    const auto& away = beyond[(side + kSteps.size() / 2) % kSteps.size()];
    if (!towards || !away)
        return std::nullopt;
    return *towards - *away;
}

// Whether the line lies on a dark box: dark all round it, close beyond its ink. An outline rings
// the strokes alone, and the picture shows beside it between the characters and above and below
// the strokes that stop short of the line's edges; a shadow is cast to one side only.
bool isOnADarkBox(const Luma& luma, const QRect& line)
{
    constexpr int kReach = 3;                 // pixels beyond the line's ink
    constexpr double kLeastDarkShare = 0.95;  // of the pixels about it
    const QRect about = line.adjusted(-kReach, -kReach, kReach, kReach);
    if (!luma.rect().contains(about))
        return false;
    qsizetype pixels = 0;
    qsizetype dark = 0;
    for (int y = about.top(); y <= about.bottom(); ++y) {
        const bool isAcross = y < line.top() || y > line.bottom();
        for (int x = about.left(); x <= about.right(); ++x) {
            if (!isAcross && x >= line.left() && x <= line.right())
                continue;
            ++pixels;
            dark += luma.at({x, y}) <= luma.dark();
        }
    }
    return double(dark) >= kLeastDarkShare * double(pixels);
}

// Drops from `shapes` and `faint` the patches of the picture between strokes, where the band's
// shapes show a shadow cast to one side. No picture shows through a dark box behind the line,
// whose padding may reach farther beyond the strokes on one side, as a shadow does, where it is
// wider below the line than above it: a stroke on it is no patch of the picture ("你" lost the
// strokes of its right half, and read "们").
void dropPicturePocketsInShadow(const Luma& luma, std::vector<Shape>& shapes,
                                std::vector<Shape>& faint)
{
    if (shapes.empty() || isOnADarkBox(luma, boundsOf(shapes)))
        return;
    std::vector<std::array<std::optional<int>, kSteps.size()>> beyond;
    for (const Shape& shape : shapes) {
        beyond.push_back(std::ssize(shape.pixels) >= kLeastJudgedPixels
                             ? darkBeyondOf(luma, shape)
                             : decltype(beyond)::value_type{});
    }
    std::optional<std::size_t> shadow;
    int deepest = 0;
    for (std::size_t side = 0; side < kSteps.size(); ++side) {
        std::vector<int> depths;
        for (const auto& each : beyond) {
            if (const std::optional<int> depth = depthTowards(each, side))
                depths.push_back(*depth);
        }
        if (std::ssize(depths) < kLeastJudgedShapes)
            continue;
        const int depth = medianOf(depths);
        if (depth >= kLeastShadowDepth && depth > deepest) {
            deepest = depth;
            shadow = side;
        }
    }
    if (!shadow)
        return;
    // A stroke beside others may meet their outlines nearer on its shadow's side; a patch of the
    // picture lies in the shadow of the strokes beyond it on that side, and on one next to it, and
    // in none on the other next to it.
    const auto isPocket = [&](const std::array<std::optional<int>, kSteps.size()>& each) {
        const auto depth = [&](std::size_t turn) {
            return depthTowards(each, (*shadow + turn) % kSteps.size());
        };
        const std::optional<int> straight = depth(0);
        const std::optional<int> left = depth(kSteps.size() - 1);
        const std::optional<int> right = depth(1);
        if (!straight || !left || !right || *straight > -kLeastShadowDepth)
            return false;
        return std::max(*left, *right) < kLeastShadowDepth
               && std::min(*left, *right) <= -kLeastShadowDepth;
    };
    const QRect line = boundsOf(shapes);
    std::size_t index = 0;
    std::erase_if(shapes, [&](const Shape& shape) {
        return isPocket(beyond[index++]) && isPaleAbout(luma, shape, line);
    });
    std::erase_if(faint, [&](const Shape& shape) {
        return std::ssize(shape.pixels) >= kLeastJudgedPixels && isPaleAbout(luma, shape, line)
               && isPocket(darkBeyondOf(luma, shape));
    });
}

}  // namespace

std::vector<Row> rowsOfIdeographs(const Luma& luma, std::vector<Shape> shapes,
                                  std::vector<Shape> faint, bool takesStrokesApart)
{
    const std::vector<Shape> bright = shapes;
    std::vector<Row> rows = rowsWithoutDimShapes(luma, std::move(shapes),
                                                 DimStrokes::KeptWhereBlurred, Script::Ideographs);
    addLinesOfHairlines(luma, rows, bright, faint);
    const std::vector<bool> blurred =
        takesStrokesApart ? blurredRowsOf(luma, rows) : std::vector<bool>(rows.size());
    addFaintStrokes(luma, rows, std::move(faint), Script::Ideographs, takesStrokesApart);
    // The dim shapes that grow out of a row's ink join it; of the rest, the bars and thin
    // characters that stand apart.
    std::vector<Shape> dim = shapesOf(luma, kDimStroke);
    addDimStrokes(luma, rows, dim);
    addHairlineBars(luma, rows, std::move(dim), blurred);
    for (Row& row : rows) {
        std::vector<Shape> quote = quoteAfterTheStop(row);
        // After specks of a ring, the quote stays only where they joined the row as its stop.
        const bool stopOfSpecks = !row.stopOfIdeographs.empty();
        keepRingSetApart(luma, row);
        dropFarSpecks(row, luma.rect().width());
        joinStopOfIdeographs(row);
        for (Shape& mark : quote) {
            const bool kept = std::ranges::any_of(
                row.shapes, [&](const Shape& shape) { return shape.bounds == mark.bounds; });
            if ((row.stopRing || !stopOfSpecks) && !kept) {
                row.bounds |= mark.bounds;
                row.shapes.push_back(std::move(mark));
            }
        }
    }
    std::erase_if(rows, [](const Row& row) { return row.shapes.empty(); });
    return rows;
}

InkPages ideographsOf(const Luma& luma, const QImage& picture, std::vector<Shape> shapes,
                      std::vector<Shape> faint, bool isWhite)
{
    dropPicturePocketsInShadow(luma, shapes, faint);
    const std::vector<Row> rows = rowsOfIdeographs(luma, shapes, faint, true);
    InkPages pages = outlinedPagesOf(luma, rows, isWhite);
    addPagesWithinOutline(luma, picture, rows, pages);
    std::vector<bool> isDoubtful;
    for (const Row& row : rows) {
        isDoubtful.push_back(std::ranges::any_of(row.shapes, &Shape::joinedApart)
                             && isPaleOrDarkBeside(luma, row));
    }
    if (std::ranges::none_of(isDoubtful, std::identity()))
        return pages;
    const std::vector<Row> without =
        rowsOfIdeographs(luma, std::move(shapes), std::move(faint), false);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const QRect& bounds = rows[index].bounds;
        const auto overlap = [&](const Row& other) {
            const QRect common = other.bounds & bounds;
            return common.isEmpty() ? 0 : common.height();
        };
        const auto same = std::ranges::max_element(without, {}, overlap);
        if (!isDoubtful[index] || same == without.end() || overlap(*same) == 0)
            continue;
        QImage& pixels = pages[index].withoutStrokesApart;
        pixels = blankPageFor(bounds).pixels;
        drawRow(luma, *same, 0, bounds, pixels);
    }
    return pages;
}

}  // namespace vl::ink
