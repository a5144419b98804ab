#pragma once

#include "vl_core/time.h"

#include <QEasingCurve>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>

namespace vl {

// A number that glides to its target and repaints `widget` on the way. It jumps while the widget
// is not visible. Starts at 0.
class Tween {
public:
    Tween(QWidget* widget, Duration time, QEasingCurve::Type curve = QEasingCurve::OutCubic);

    double value() const { return value_; }
    void animateTo(double target);
    void jumpTo(double target);

    // For what a repaint does not cover, such as a size.
    void onChange(std::function<void(double)> apply) { apply_ = std::move(apply); }

private:
    void take(double value);

    QWidget* widget_;
    double value_ = 0;
    std::function<void(double)> apply_;
    QVariantAnimation animation_;
};

// Whether the pointer is over something. It lets go only a moment after the pointer has left, so
// that crossing a gap does not flicker.
class HoverLatch {
public:
    explicit HoverLatch(std::function<void()> onChange, Duration hoverExitDelay = 140ms);

    bool hovered() const { return hovered_; }
    void hoverEnter();
    void hoverExit();

private:
    std::function<void()> onChange_;
    bool hovered_ = false;
    QTimer exitTimer_;
};

// Keeps an endless animation going: the paint handler asks for the next frame, so nothing runs
// while the widget is hidden.
class FrameTicker {
public:
    explicit FrameTicker(QWidget* widget);

    void requestFrame();

private:
    QTimer timer_;
};

// Where an endless cycle of `period` stands now, from 0 to 1.
double cyclePhase(Duration period);

}  // namespace vl
