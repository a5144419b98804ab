/*
 * Turns a plain area into a button with a background that fades under the pointer. event() feeds
 * the hover latch, whose callback starts the fade and reports the change, and paintEvent() mixes
 * the two colours by the amount reached.
 */
#include "vl_design/controls/clickable.h"

#include <QKeyEvent>

namespace vl {

Clickable::Clickable(const LayoutItem& child, Action onTap)
    : latch_([this] {
          highlight_.animateTo(hovered() ? 1 : 0);
          emit hoverChanged(hovered());
      })
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Without a child no layout is set, and the subclass paints its content itself.
    if (child.widget || child.layout)
        setLayout(column(0, {child}));
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
}

void Clickable::setBackground(const Box& box, const QColor& hoverColor)
{
    box_ = box;
    hoverColor_ = hoverColor;
    update();
}

bool Clickable::event(QEvent* event)
{
    if (event->type() == QEvent::Enter)
        latch_.hoverEnter();
    else if (hovered() && (event->type() == QEvent::Leave || event->type() == QEvent::Hide))
        latch_.hoverExit();
    return QAbstractButton::event(event);
}

void Clickable::keyPressEvent(QKeyEvent* event)
{
    // click() does the whole press and release at once, while Space is left to Qt, which presses
    // on key down and releases on key up.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else if (event->key() == Qt::Key_Space)
        QAbstractButton::keyPressEvent(event);
    else
        event->ignore();  // the arrows belong to the page
}

void Clickable::paintEvent(QPaintEvent*)
{
    Box box = box_;
    box.color = mixed(box_.color, hoverColor_, hoverAmount());
    if (hasFocus())
        box.borderColor = VlTheme::kText;
    QPainter painter(this);
    paintBox(painter, rect(), box);
}

}  // namespace vl
