/*
 * Draws the "VL" mark as a widget whose letters grow with its height, and as an icon of fixed size
 * whose letters are strokes and need no font.
 */
#include "vantrel_player/ui/brand_mark.h"

#include "vl_design/painting.h"

namespace vl {

BrandMark::BrandMark(int size)
{
    setFixedSize(size, size);
}

void BrandMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBox(painter, rect(), {.color = VlTheme::kPrimary, .radius = VlTheme::kRadius});
    paintText(
        painter, rect(), "VL",
        {.size = height() * 0.375, .weight = 700, .color = VlTheme::kWhite, .letterSpacing = -0.3},
        Qt::AlignHCenter);
}

QIcon applicationIcon()
{
    QPixmap picture(128, 128);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out in 64 by 64 units, each two pixels wide.
    painter.setWindow(0, 0, 64, 64);
    paintBox(painter, {2, 2, 60, 60}, {.color = VlTheme::kPrimary, .radius = 18});
    painter.setPen(QPen(VlTheme::kWhite, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QList<QPointF>{{14, 22}, {22.5, 42}, {31, 22}});
    painter.drawPolyline(QList<QPointF>{{38.5, 22}, {38.5, 42}, {50, 42}});
    // The painter must let go of the pixmap before it is copied into the icon.
    painter.end();
    return picture;
}

}  // namespace vl
