/*
 * Turns pointer positions and arrow keys into a value from 0 to 1 and paints it as a thumb on a
 * line. Painting and dragging both go by track(), whose first point stands for 0, so neither needs
 * to know the orientation. User input goes through setValue, which clamps, and then emits the
 * signals that setValue itself leaves out.
 */
#include "vl_design/controls/slider.h"

#include "vl_design/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace vl {
namespace {

constexpr double kHaloRadius = 11;
constexpr double kThumbRadius = 6;
constexpr double kKeyStep = 0.05;

}  // namespace

Slider::Slider(Qt::Orientation orientation) : orientation_(orientation)
{
    const QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSizePolicy(orientation == Qt::Horizontal ? policy : policy.transposed());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void Slider::setValue(double value)
{
    value_ = std::clamp(value, 0.0, 1.0);
    update();
}

QSize Slider::sizeHint() const
{
    const QSize size(120, 24);
    return orientation_ == Qt::Horizontal ? size : size.transposed();
}

void Slider::paintEvent(QPaintEvent*)
{
    const QColor color = isEnabled() ? VlTheme::kPrimary : VlTheme::kTextMuted;
    const QPointF thumb = track().pointAt(value_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(VlTheme::kHairline, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(track());
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(track().p1(), thumb);
    painter.setPen(Qt::NoPen);
    if (isEnabled() && (underMouse() || dragging_ || hasFocus())) {
        painter.setBrush(withOpacity(color, 0.2));
        painter.drawEllipse(thumb, kHaloRadius, kHaloRadius);
    }
    painter.setBrush(color);
    painter.drawEllipse(thumb, kThumbRadius, kThumbRadius);
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    dragging_ = event->button() == Qt::LeftButton;
    // A press moves the thumb to the pointer at once, without waiting for a drag.
    mouseMoveEvent(event);
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPointF along = track().p2() - track().p1();
    // Projects the pointer onto the track. In a vertical slider 120 high the track runs from 109
    // up to 11, so a pointer at 60 gives 49 * 98 / (98 * 98) = 0.5. The lower bound of 1 avoids
    // dividing by zero when the track has no length.
    setValue(QPointF::dotProduct(event->position() - track().p1(), along)
             / std::max(1.0, QPointF::dotProduct(along, along)));
    emit moved(value_);
}

void Slider::mouseReleaseEvent(QMouseEvent*)
{
    update();
    // The flag is cleared first, so a receiver of released already finds isDragging() false.
    if (std::exchange(dragging_, false))
        emit released(value_);
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    const bool more = event->key() == Qt::Key_Right || event->key() == Qt::Key_Up;
    if (!more && event->key() != Qt::Key_Left && event->key() != Qt::Key_Down)
        return event->ignore();
    setValue(value_ + (more ? kKeyStep : -kKeyStep));
    emit moved(value_);
    // A key press is a whole change in itself, so it also reports the end.
    emit released(value_);
}

QLineF Slider::track() const
{
    if (orientation_ == Qt::Horizontal)
        return {kHaloRadius, height() / 2.0, width() - kHaloRadius, height() / 2.0};
    // Starts at the bottom, which puts 0 there. The inset leaves room for the halo at both ends.
    return {width() / 2.0, height() - kHaloRadius, width() / 2.0, kHaloRadius};
}

}  // namespace vl
