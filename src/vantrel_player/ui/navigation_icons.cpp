/*
 * Builds the navigation glyphs as vector paths in a 24-unit square and strokes them in one colour.
 * The subclasses choose a path and a line width; StrokeIcon keeps both and scales the painter to
 * the widget when it paints. A new kind or colour replaces the stored value and schedules a
 * repaint, so painting never rebuilds a path.
 */
#include "vantrel_player/ui/navigation_icons.h"

#include <QPainter>

#include <array>

namespace vl {
namespace {

constexpr int kUnits = 24;

// The point `distance` units from `from` on the way to `to`. pointAt() takes a fraction of the
// line, hence the division; the two points must differ, or the length is zero.
QPointF towards(QPointF from, QPointF to, double distance)
{
    const QLineF line(from, to);
    return line.pointAt(distance / line.length());
}

QPainterPath house()
{
    struct Corner {
        QPointF point;
        double radius;
    };
    constexpr std::array<Corner, 5> kCorners{
        {{{4.5, 7.5}, 2.5}, {{12, 4.2}, 1.5}, {{19.5, 7.5}, 2.5}, {{19.5, 20}, 3}, {{4.5, 20}, 3}}};

    // Starts on the left wall at (4.5, 17), 3 units above the last corner. The curve of that
    // corner ends at the same point, so closing the path adds no visible edge.
    QPainterPath path(towards(kCorners.back().point, kCorners[0].point, kCorners.back().radius));
    for (size_t index = 0; index < kCorners.size(); ++index) {
        const auto& [point, radius] = kCorners[index];
        // Adding the size before subtracting keeps the unsigned index from wrapping: for corner 0,
        // (0 + 5 - 1) % 5 is 4, the last corner.
        const QPointF before = kCorners[(index + kCorners.size() - 1) % kCorners.size()].point;
        const QPointF after = kCorners[(index + 1) % kCorners.size()].point;
        path.lineTo(towards(point, before, radius));
        path.quadTo(point, towards(point, after, radius));
    }
    path.closeSubpath();
    // addPolygon() does not close its subpath, so two points make a single line.
    path.addPolygon(QList<QPointF>{{8.5, 14}, {15.5, 14}});
    return path;
}

QPainterPath filmReel()
{
    constexpr QPointF kCentre(12, 12);
    QPainterPath path;
    path.addEllipse(kCentre, 8.4, 8.4);
    path.addEllipse(kCentre, 2.1, 2.1);
    // Five holes, 72 degrees apart, on a circle of radius 5.5. Polar angles run counter-clockwise
    // from the right, so hole 0 lies straight up, at (12, 6.5).
    for (int hole = 0; hole < 5; ++hole)
        path.addEllipse(kCentre + QLineF::fromPolar(5.5, 90 + 72 * hole).p2(), 1.5, 1.5);
    return path;
}

QPainterPath openBook()
{
    QPainterPath path({12, 6.6});
    path.cubicTo(9.8, 4.8, 6.4, 4.3, 3.2, 5);
    path.lineTo(3.2, 18.4);
    path.cubicTo(6.4, 17.7, 9.8, 18.2, 12, 20);
    path.cubicTo(14.2, 18.2, 17.6, 17.7, 20.8, 18.4);
    path.lineTo(20.8, 5);
    path.cubicTo(17.6, 4.3, 14.2, 4.8, 12, 6.6);
    path.closeSubpath();
    path.addPolygon(QList<QPointF>{{12, 6.6}, {12, 20}});
    return path;
}

QPainterPath person()
{
    QPainterPath path({4.8, 20});
    path.cubicTo(5.2, 16, 8.2, 13.7, 12, 13.7);
    path.cubicTo(15.8, 13.7, 18.8, 16, 19.2, 20);
    path.addEllipse(QPointF(12, 8.1), 3.5, 3.5);
    return path;
}

QPainterPath sidePanel(double chevronBack, double chevronTip)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(3.2, 4.2), QPointF(20.8, 19.8)), 3, 3);
    path.addPolygon(QList<QPointF>{{8.6, 4.2}, {8.6, 19.8}});
    path.addPolygon(QList<QPointF>{{chevronBack, 9}, {chevronTip, 12}, {chevronBack, 15}});
    return path;
}

}  // namespace

StrokeIcon::StrokeIcon(double stroke, const QColor& color, int size)
    : stroke_(stroke), color_(color)
{
    setFixedSize(size, size);
}

void StrokeIcon::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void StrokeIcon::setPath(QPainterPath path)
{
    path_ = std::move(path);
    update();
}

void StrokeIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale applies to the pen as well: a stroke of 1.7 in a 22-pixel icon is about 1.56
    // pixels wide.
    painter.scale(double(width()) / kUnits, double(height()) / kUnits);
    painter.strokePath(path_, QPen(color_, stroke_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

HomeIcon::HomeIcon(const QColor& color, int size) : StrokeIcon(1.6, color, size)
{
    setPath(house());
}

AppNavigationIcon::AppNavigationIcon(AppNavigationIconKind kind, const QColor& color, int size)
    : StrokeIcon(1.7, color, size)
{
    setKind(kind);
}

void AppNavigationIcon::setKind(AppNavigationIconKind kind)
{
    switch (kind) {
    case AppNavigationIconKind::Library:
        return setPath(filmReel());
    case AppNavigationIconKind::Learning:
        return setPath(openBook());
    case AppNavigationIconKind::Profile:
        return setPath(person());
    case AppNavigationIconKind::Collapse:
        return setPath(sidePanel(13.7, 10.8));
    case AppNavigationIconKind::Expand:
        return setPath(sidePanel(10.3, 13.2));
    }
}

}  // namespace vl
