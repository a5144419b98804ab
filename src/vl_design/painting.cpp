/*
 * Draws boxes, glows, single lines of text and spinners with a painter that the caller supplies.
 * The box and the spinner save and restore the painter's state, while paintText() leaves its font
 * and pen set. Text is placed by baselineFor() from the middle of its area, so its height does not
 * depend on the font's metrics.
 */
#include "vl_design/painting.h"

#include "vl_design/motion.h"

#include <cmath>
#include <numbers>

namespace vl {

void paintBox(QPainter& painter, const QRectF& area, const Box& box)
{
    // A radius beyond half the shorter side is cut to it, so an area of 100 by 6 with a radius of
    // 30 gets round ends of 3.
    const double radius = std::min({box.radius, area.width() / 2, area.height() / 2});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (box.color.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(box.color);
        painter.drawRoundedRect(area, radius, radius);
    }
    if (box.borderColor.alpha() > 0) {
        // A pen of 1 is centred on its path. Moving the path in by 0.5 keeps the whole border
        // inside the area, and the smaller radius keeps its corners concentric with the fill.
        const double inner = std::max(0.0, radius - 0.5);
        painter.setPen(QPen(box.borderColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), inner, inner);
    }
    painter.restore();
}

double baselineFor(double middle, const TextStyle& style)
{
    // Ideographs are centred this far above the baseline. The font's own ascent is far too tall.
    constexpr double kMiddleOfEm = 0.38;
    // For a middle of 20 and a size of 14 this is 25.32, rounded to 25 to keep the line on whole
    // pixels.
    return std::round(middle + style.size * kMiddleOfEm);
}

void paintGlow(QPainter& painter, const QRectF& disc, const QColor& color, double blur)
{
    const double radius = disc.width() / 2 + blur;
    QRadialGradient glow(disc.center(), radius);
    // A disc 40 wide with a blur of 10 gives a radius of 30. The colour is full up to 10 from the
    // centre and gone at 30, so it is at half strength on the disc's edge at 20. The first stop
    // stays within range while the blur is no more than the disc's radius.
    glow.setStops({{1 - 2 * blur / radius, color}, {1, withOpacity(color, 0)}});
    painter.fillRect(disc.adjusted(-blur, -blur, blur, blur), glow);
}

void paintText(QPainter& painter, const QRectF& area, const QString& text, const TextStyle& style,
               Qt::Alignment alignment)
{
    paintText(painter, area, text, style, style.font(text), alignment);
}

void paintText(QPainter& painter, const QRectF& area, const QString& text, const TextStyle& style,
               const QFont& font, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(font);
    QString line = QString(text).replace('\n', ' ');
    if (metrics.horizontalAdvance(line) > area.width())
        line = metrics.elidedText(line, Qt::ElideRight, area.width());
    const double spare = area.width() - metrics.horizontalAdvance(line);
    const double share = alignment & Qt::AlignRight ? 1 : alignment & Qt::AlignHCenter ? 0.5 : 0;
    painter.setFont(font);
    painter.setPen(style.color);
    painter.drawText(
        QPointF(std::round(area.left() + spare * share), baselineFor(area.center().y(), style)),
        line);
}

void paintSpinner(QPainter& painter, const QRectF& square, const QColor& color)
{
    constexpr double kStroke = 2;
    constexpr int kUnitsPerDegree = 16;
    const double sweep = 170 + 100 * std::sin(cyclePhase(1700ms) * 2 * std::numbers::pi);
    // The sweep swings between 70 and 270 degrees. Taking half of it off the start ties the
    // turning to the arc's middle, so the arc grows and shrinks evenly at both ends.
    const double start = -360 * cyclePhase(900ms) - sweep / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, kStroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(square.marginsRemoved(QMarginsF() + kStroke / 2),
                    qRound(start * kUnitsPerDegree), qRound(sweep * kUnitsPerDegree));
    painter.restore();
}

}  // namespace vl
