/*
 * Supplies the small parts that the bar is put together from, and finds the widget that popups
 * should be parented to. BarAction lets Clickable paint the background, then draws its icon and
 * label over it in one shared colour. After construction that colour and icon change through
 * setLook, which also asks for the repaint.
 */
#include "vantrel_player/player/controls/bar_widgets.h"

#include "vl_design/kit.h"

namespace vl {

BarAction::BarAction(Icon icon, const QString& label, Action onTap, const QString& tooltip)
    : Clickable({}, std::move(onTap)), icon_(icon)
{
    setText(label);
    setToolTip(tooltip);
    setFixedSize(44, 42);
    setBackground({.radius = 8});
}

void BarAction::setActive(bool active)
{
    const QColor color = active ? VlTheme::kPrimary : VlTheme::kTextSecondary;
    // The colour doubles as the record of the active state, so repeated calls cost nothing. A
    // subclass that gives setLook another colour also changes what is compared here.
    if (color == color_)
        return;
    const QColor tint = withOpacity(VlTheme::kPrimary, active ? 0.14 : 0);
    setBackground({.color = tint, .radius = 8},
                  active ? withOpacity(tint, 0.22) : VlTheme::kHoverTint);
    setLook(icon_, color);
}

void BarAction::setLook(Icon icon, const QColor& color)
{
    icon_ = icon;
    color_ = color;
    update();
}

void BarAction::paintEvent(QPaintEvent* event)
{
    Clickable::paintEvent(event);
    QPainter painter(this);
    // The icon takes y 4 to 22 and the label 25 to 38 of the fixed height of 42.
    paintIcon(painter, icon_, QRectF(0, 4, width(), 18), 18, color_);
    paintText(painter, QRectF(0, 25, width(), 13), text(), {.size = 11, .color = color_},
              Qt::AlignHCenter);
}

QWidget* barDivider()
{
    return widgetOf(padded(6, 0, verticalDivider(16)));
}

QWidget* toolbarGroup(const LayoutItems& items)
{
    auto* group = new VlPanel(
        row(0, items),
        {.color = VlTheme::kRaised, .radius = VlTheme::kRadiusSmall, .padding = {2, 2, 2, 2}});
    // Keeps the frame at its size hint, so that spare room in a layout does not stretch it.
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return group;
}

Button* stepButton(Icon icon, const QString& tooltip, Action onTap)
{
    auto* button = new Button({}, icon,
                              {.text = {.color = VlTheme::kTextSecondary},
                               .box = {.radius = 5},
                               .height = 26,
                               .iconSize = 15},
                              std::move(onTap));
    button->setToolTip(tooltip);
    return button;
}

QWidget* popupLayerOf(const QWidget* control)
{
    // The control must already have a parent. The climb ends at the nearest Route or, if there is
    // none, at the topmost ancestor.
    QWidget* layer = control->parentWidget();
    while (layer->parentWidget() && !qobject_cast<Route*>(layer))
        layer = layer->parentWidget();
    return layer;
}

}  // namespace vl
