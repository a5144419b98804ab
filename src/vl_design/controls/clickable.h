#pragma once

#include "vl_design/layout.h"
#include "vl_design/motion.h"
#include "vl_design/painting.h"

#include <QAbstractButton>

namespace vl {

using Action = std::function<void()>;

// An area that takes taps, on its empty parts too, and the base of every button. A click leaves
// the keyboard focus where it is; Tab reaches it, and Space or Enter then presses it.
class Clickable : public QAbstractButton {
    Q_OBJECT

public:
    // `onTap` may be empty; `clicked` is emitted either way.
    explicit Clickable(const LayoutItem& child, Action onTap = {});

    // What lies behind the child, and the colour that it fades to under the pointer.
    void setBackground(const Box& box, const QColor& hoverColor = VlTheme::kHoverTint);

    bool hovered() const { return latch_.hovered(); }

signals:
    void hoverChanged(bool hovered);

protected:
    // From 0 to 1 as the highlight fades in.
    double hoverAmount() const { return isEnabled() ? highlight_.value() : 0; }

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The background and the focus ring. An override calls it first.
    void paintEvent(QPaintEvent*) override;

private:
    Box box_{.radius = VlTheme::kRadiusSmall};
    QColor hoverColor_ = VlTheme::kTransparent;
    Tween highlight_{this, 120ms};
    HoverLatch latch_;
};

}  // namespace vl
