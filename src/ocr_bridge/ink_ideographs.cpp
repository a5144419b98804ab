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
#include <functional>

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

// The right edge of the stop that ends the row: of the specks of its ring, as blur broke it, or of
// a ring that stayed whole, the row's last shape but small marks high in it, lying where a stop
// after the characters before it does. None where the row ends otherwise.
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
    const int size = std::max(last->bounds.width(), last->bounds.height());
    if (before.isEmpty() || !liesWhereAStopOfIdeographsDoes(last->bounds, before)
        || 2 * size > before.height())
        return std::nullopt;
    return last->bounds.right();
}

// How many marks `shapes` make, counting those that overlap as one.
std::size_t marksIn(const std::vector<Shape>& shapes)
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
    return marks.size();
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
    addDimStrokes(luma, rows);
    addHairlineBars(luma, rows, blurred);
    for (Row& row : rows) {
        std::vector<Shape> quote = quoteAfterTheStop(row);
        // After specks of a ring, the quote stays only where they joined the row as its stop.
        const bool stopOfSpecks = !row.stopOfIdeographs.empty();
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
