/*
 * Paints a hue and saturation disc with a marker, and turns pointer positions back into those two
 * numbers. Painting and picking use the same centre, radius and direction, so they have to change
 * together. A pick is only emitted; the marker moves when the owner calls setColor().
 */
#include "vantrel_player/player/mask/color_wheel.h"

#include "vl_design/theme.h"

#include <numbers>

namespace vl {
namespace {

constexpr int kRadius = 60;
constexpr int kSide = 2 * (kRadius + 7);  // with room for the marker on the rim
constexpr QPointF kCentre(kSide / 2.0, kSide / 2.0);
constexpr double kTurn = 2 * std::numbers::pi;

QConicalGradient hues()
{
    constexpr int kSteps = 6;
    QConicalGradient gradient(kCentre, 0);  // runs anticlockwise
    // Stops are mirrored because the gradient runs anticlockwise: yellow, step 1, sits at 5/6,
    // which is 60 degrees clockwise. Step 6 repeats red to close the circle.
    for (int step = 0; step <= kSteps; ++step)
        gradient.setColorAt(1 - double(step) / kSteps, QColor::fromHsv(step * 60 % 360, 255, 255));
    return gradient;
}

}  // namespace

Hsv Hsv::of(const QColor& color)
{
    // Qt reports a hue of -1 for greys, which becomes 0 here.
    return {std::max(color.hsvHueF(), 0.F), color.hsvSaturationF(), color.valueF()};
}

QColor Hsv::toRgb() const
{
    return QColor::fromHsvF(float(hue), float(saturation), float(value)).rgb();
}

ColorWheel::ColorWheel()
{
    setObjectName("mask-board-wheel");
    setFixedSize(kSide, kSide);
    setCursor(Qt::CrossCursor);
}

void ColorWheel::setColor(const Hsv& color)
{
    color_ = color;
    update();
}

void ColorWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto circle = [&](QPointF centre, double radius, const QPen& pen, const QBrush& fill) {
        painter.setPen(pen);
        painter.setBrush(fill);
        painter.drawEllipse(centre, radius, radius);
    };

    QRadialGradient whitening(kCentre, kRadius);
    whitening.setStops({{0, VlTheme::kWhite}, {1, withOpacity(VlTheme::kWhite, 0)}});
    circle(kCentre, kRadius, Qt::NoPen, hues());
    circle(kCentre, kRadius, Qt::NoPen, whitening);
    circle(kCentre, kRadius - 0.5, withOpacity(VlTheme::kWhite, 0.25), Qt::NoBrush);

    // Widget y grows downwards, so a positive sine leads clockwise.
    const QPointF direction(std::cos(color_.hue * kTurn), std::sin(color_.hue * kTurn));
    const QPointF marker = kCentre + direction * color_.saturation * kRadius;
    circle(marker, 6, QPen(VlTheme::kWhite, 2), Qt::NoBrush);
    circle(marker, 5, withOpacity(VlTheme::kBlack, 0.45), Qt::NoBrush);
    circle(marker, 4, Qt::NoPen, color_.toRgb());
}

void ColorWheel::mousePressEvent(QMouseEvent* event)
{
    mouseMoveEvent(event);
}

void ColorWheel::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF offset = event->position() - kCentre;
    // atan2 gives a share from -0.5 to 0.5, and negative ones gain a whole turn. Straight up is
    // -0.25 and becomes 0.75.
    const double hue = std::atan2(offset.y(), offset.x()) / kTurn;
    emit picked(hue < 0 ? hue + 1 : hue,
                std::min(std::hypot(offset.x(), offset.y()) / kRadius, 1.0));
}

}  // namespace vl
