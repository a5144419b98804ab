#pragma once

#include "vl_design/controls/buttons.h"

// The building blocks of the control bar, some of which the dialogs use too.
namespace vl {

// An icon over its name.
class BarAction : public Clickable {
public:
    BarAction(Icon icon, const QString& label, Action onTap, const QString& tooltip = {});

    void setActive(bool active);

protected:
    void setLook(Icon icon, const QColor& color);
    void paintEvent(QPaintEvent* event) override;

private:
    Icon icon_;
    QColor color_ = VlTheme::kTextSecondary;
};

QWidget* barDivider();

// Frames a row of small controls as one.
QWidget* toolbarGroup(const LayoutItems& items);

// The minus or plus of a stepper.
Button* stepButton(Icon icon, const QString& tooltip, Action onTap);

// Where a control puts what rises above the bar: the page that holds it.
QWidget* popupLayerOf(const QWidget* control);

}  // namespace vl
