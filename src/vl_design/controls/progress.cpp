/*
 * Paints one optional value as a bar or a ring: a known value as a share of the whole, a missing
 * one as motion. Just the paint without a value asks ticker_ for the next frame, which keeps the
 * motion going until setValue brings a number.
 */
#include "vl_design/controls/progress.h"

#include "vl_design/painting.h"

namespace vl {

void ProgressIndicator::setValue(std::optional<double> value)
{
    value_ = value ? std::optional(std::clamp(*value, 0.0, 1.0)) : std::nullopt;
    update();
}

ProgressBar::ProgressBar(int height, const QColor& color) : ProgressIndicator(color)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    constexpr double kRunner = 0.4;  // of the width
    QRectF filled(0, 0, width() * value().value_or(kRunner), height());
    if (!value()) {
        // At a width of 100 the runner is 40 wide and its right edge goes from 0 to 140, so it
        // enters and leaves fully out of sight.
        filled.moveRight(cyclePhase(1400ms) * (1 + kRunner) * width());
        ticker_.requestFrame();
    }
    QPainter painter(this);
    paintBox(painter, rect(), {.color = VlTheme::kHairline, .radius = VlTheme::kRadiusPill});
    paintBox(painter, filled & QRectF(rect()), {.color = color_, .radius = VlTheme::kRadiusPill});
}

Spinner::Spinner(int size, const QColor& color) : ProgressIndicator(color)
{
    setFixedSize(size, size);
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!value()) {
        paintSpinner(painter, rect(), color_);
        return ticker_.requestFrame();
    }
    constexpr int kFullTurn = 360 * 16;
    const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(VlTheme::kHairline, 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(color_, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. A quarter turn
    // starts this one at the top and the minus runs it clockwise: 0.25 gives -1440.
    painter.drawArc(ring, kFullTurn / 4, -qRound(*value() * kFullTurn));
}

}  // namespace vl
