#include "ocr_bridge/ink_pages.h"

#include "ocr_bridge/cut_lines.h"

#include <algorithm>

namespace vl::ink {

namespace {

// A subtitle's line holds some sixty signs at most, and a sign is a shape or a few, as the strokes
// of an ideograph that blur parted are; its lines, two at most, leave much of the band's height
// clear. Over a texture of cells a pixel or so across, every bright cell is outlined by the dark
// beside it, and thousands of them join a row as tall as the band, far more than a subtitle's lines
// could hold, over which Tesseract takes many times as long as over a subtitle and reads only
// scenery. A line of letters among such cells is found apart from them first, a row no taller than
// its text. A line of ideographs is not, and stays in the row, of which Tesseract read only stray
// signs without confidence, the line's among them: it is left to other samples of the subtitle.
bool isGrainOfThePicture(const Luma& luma, const Row& row)
{
    constexpr std::size_t kMostSignsOfALine = 60;
    constexpr std::size_t kMostShapesOfASign = 4;
    constexpr double kLeastShareOfTheBand = 0.75;  // of its height
    return row.shapes.size()
               > std::size_t(kMostLinesOfASubtitle) * kMostSignsOfALine * kMostShapesOfASign
           && row.bounds.height() >= kLeastShareOfTheBand * luma.rect().height();
}

}  // namespace

InkPage blankPageFor(const QRect& area)
{
    InkPage page{
        QImage(area.size() + 2 * QSize(kPagePadding, kPagePadding), QImage::Format_Grayscale8),
        area.top() - kPagePadding, area.left() - kPagePadding};
    page.pixels.fill(Qt::white);
    return page;
}

void drawRow(const Luma& luma, const Row& row, int paper, const QRect& bounds, QImage& pixels,
             Edges edges)
{
    const QPoint shift = QPoint(kPagePadding, kPagePadding) - bounds.topLeft();
    const QRect page = pixels.rect();
    uchar* bits = pixels.bits();
    const qsizetype stride = pixels.bytesPerLine();
    // Beyond the band's edges the page stays paper.
    const auto draw = [&](QPoint at) {
        const QPoint to = at + shift;
        if (page.contains(to) && luma.contains(at))
            bits[to.y() * stride + to.x()] =
                std::min(255, 255 * (255 - luma.at(at)) / (255 - paper));
    };
    for (const Shape& shape : row.shapes) {
        for (const QPoint at : shape.pixels) {
            draw(at);
            for (const QPoint side : kSides) {
                if (edges == Edges::All || !luma.contains(at + side)
                    || !luma.isOffColour(at + side))
                    draw(at + side);
            }
        }
    }
}

InkPage pageOf(const Luma& luma, const Row& row, int paper, Edges edges)
{
    InkPage page = blankPageFor(row.bounds);
    page.isOneLine = row.isStacked || std::ranges::any_of(row.shapes, [&](const Shape& shape) {
                         return row.bounds.height() <= kLineToShapeHeight * shape.bounds.height();
                     });
    const QPoint shift = QPoint(kPagePadding, kPagePadding) - row.bounds.topLeft();
    for (const QRect& loose : row.loose)
        page.loose.push_back(loose.translated(shift));
    if (row.stopRing)
        page.stopOfIdeographs = row.stopRing->translated(shift);
    drawRow(luma, row, paper, row.bounds, page.pixels, edges);
    page.isGrain = !page.isOneLine && isGrainOfThePicture(luma, row);
    page.lacksLetters = row.lacksLetters;
    return page;
}

InkPages pagesOf(const Luma& luma, const std::vector<Row>& rows, int paper, Edges edges)
{
    InkPages pages;
    for (const Row& row : rows)
        pages.push_back(pageOf(luma, row, paper, edges));
    return pages;
}

InkPages outlinedPagesOf(const Luma& luma, const std::vector<Row>& rows, bool isWhite)
{
    InkPages pages = pagesOf(luma, rows, 0);
    for (std::size_t index = 0; isWhite && index < rows.size(); ++index)
        pages[index].runsOn = runsOnBeyondEnd(luma, rows[index]);
    return pages;
}

}  // namespace vl::ink
