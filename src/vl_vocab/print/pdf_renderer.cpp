/*
 * Turns a vocabulary into a PDF by painting each laid-out page as a picture. The layout is
 * finished first, because the writer needs the page count before it takes a page. One pixel buffer
 * then serves all pages in turn: it is wiped, painted through a QImage that borrows its memory,
 * and handed to the writer.
 */
#include "vl_vocab/print/pdf_renderer.h"

#include "vl_vocab/print/page_layout.h"
#include "vl_vocab/print/pdf_writer.h"

#include <QImage>
#include <QPainter>

namespace vl {
namespace {

using namespace a4;

constexpr double kPixelsPerPoint = 200.0 / 72;
// toSize() rounds 1653.5 by 2338.6 to 1654 by 2339 pixels.
constexpr QSize kRaster = (kPage * kPixelsPerPoint).toSize();
constexpr QRgb kRuleColor = 0xDCDCE2;
constexpr double kRuleWidth = 0.6;

// Cropped to the box about its centre, never distorted.
void drawStill(QPainter& painter, const QImage& still, const QRectF& box)
{
    // The largest part of the still that has the box's shape: for a 16:9 box a still of 1000 by
    // 1000 gives 1000 by 562.5, starting 218.75 from its top.
    QRectF source({}, box.size().scaled(still.size(), Qt::KeepAspectRatio));
    source.moveCenter(QRectF(still.rect()).center());
    painter.drawImage(box, still, source);
}

void draw(QPainter& painter, const PageSegment& segment)
{
    const QPointF corner(kLeft, segment.top);
    if (segment.still)
        drawStill(painter, QImage::fromData(*segment.still), {corner, kStill});
    for (const auto& [offset, text] : segment.texts)
        text.paint(painter, corner + offset);
    if (segment.ruleOffset) {
        painter.setPen(QPen(QColor(kRuleColor), kRuleWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(
            QLineF(0, 0, kContentWidth, 0).translated(kLeft, segment.top + *segment.ruleOffset));
    }
}

void draw(QImage& raster, const LaidOutPage& page)
{
    // The raster still holds the page before.
    raster.fill(Qt::white);
    QPainter painter(&raster);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(kPixelsPerPoint, kPixelsPerPoint);
    // The footer starts below kBottom, so it has to be drawn before the clip is set.
    draw(painter, page.footer);
    painter.setClipRect(QRectF(kLeft - 1, 0, kContentWidth + 2, kBottom));
    for (const PageSegment& segment : page.body)
        draw(painter, segment);
}

}  // namespace

Result<QByteArray> PrintPdfRenderer::render(const PrintVocabulary& vocabulary,
                                            const std::stop_token& stop)
{
    const std::vector<LaidOutPage> pages = layOutPages(vocabulary);
    PrintPdfWriter writer(int(pages.size()), vocabulary.documentTitle());

    // Painted straight into the packed rows that the file wants; an image's own rows are padded.
    const qsizetype rowBytes = qsizetype{3} * kRaster.width();
    // A row takes 3 * 1654 = 4962 bytes, which a QImage with its own memory would pad to 4964.
    // This buffer must outlive the raster.
    PrintPdfPage pixels{QByteArray(rowBytes * kRaster.height(), 0), kRaster};
    QImage raster(reinterpret_cast<uchar*>(pixels.rgb.data()), kRaster.width(), kRaster.height(),
                  rowBytes, QImage::Format_RGB888);
    if (raster.isNull())
        return Err(StorageFailure("导出页面时拿不到像素数据"));

    for (const LaidOutPage& page : pages) {
        if (stop.stop_requested())
            return Err(CancelledFailure("已取消"));
        draw(raster, page);
        writer.addPage(pixels);
    }
    return std::move(writer).finish();
}

}  // namespace vl
