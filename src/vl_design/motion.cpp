/*
 * Supplies the timing behind animated widgets. In a Tween, glides and jumps both end in take,
 * which stores the value, runs the callback and repaints. HoverLatch and FrameTicker each rest on
 * a single-shot timer, one to delay a release, the other to space out repaints.
 */
#include "vl_design/motion.h"

#include <QWidget>

namespace vl {

Tween::Tween(QWidget* widget, Duration time, QEasingCurve::Type curve) : widget_(widget)
{
    animation_.setDuration(int(wholeMilliseconds(time)));
    animation_.setEasingCurve(curve);
    QObject::connect(&animation_, &QVariantAnimation::valueChanged, [this](const QVariant& value) {
        // Setting the start or end value can emit valueChanged too. Only values of a running
        // animation count, or the number would jump before the glide.
        if (animation_.state() == QAbstractAnimation::Running)
            take(value.toDouble());
    });
}

void Tween::animateTo(double target)
{
    // A target equal to the current value also lands here in mid-glide, and jumpTo then stops the
    // glide.
    if (!widget_->isVisible() || target == value_)
        return jumpTo(target);
    animation_.stop();
    // Starts from where the number stands: turned back to 0 at 0.6, it glides from 0.6.
    animation_.setStartValue(value_);
    animation_.setEndValue(target);
    animation_.start();
}

void Tween::jumpTo(double target)
{
    animation_.stop();
    take(target);
}

void Tween::take(double value)
{
    value_ = value;
    if (apply_)
        apply_(value);
    widget_->update();
}

HoverLatch::HoverLatch(std::function<void()> onChange, Duration hoverExitDelay)
    : onChange_(std::move(onChange))
{
    exitTimer_.setSingleShot(true);
    exitTimer_.setInterval(int(wholeMilliseconds(hoverExitDelay)));
    exitTimer_.callOnTimeout([this] {
        hovered_ = false;
        onChange_();
    });
}

void HoverLatch::hoverEnter()
{
    exitTimer_.stop();
    // Reports only the change from out to in. A return before the timer fires has stopped it, so
    // nothing is reported.
    if (!std::exchange(hovered_, true))
        onChange_();
}

void HoverLatch::hoverExit()
{
    exitTimer_.start();
}

FrameTicker::FrameTicker(QWidget* widget)
{
    timer_.setSingleShot(true);
    timer_.setInterval(16ms);
    timer_.callOnTimeout(widget, qOverload<>(&QWidget::update));
}

void FrameTicker::requestFrame()
{
    // Several requests within 16 ms share one repaint, and later ones do not push it back.
    if (!timer_.isActive())
        timer_.start();
}

double cyclePhase(Duration period)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // With a period of 2 s, a clock at 7.5 s leaves 1.5 s, so 0.75. The clock is shared, so equal
    // periods run in step. The period must not be zero.
    return std::chrono::duration<double>(now % period) / period;
}

}  // namespace vl
