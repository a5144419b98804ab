/*
 * Shows one bubble at a time in place of the native tooltips. The event filter turns a ToolTip
 * event into a panel inside the widget's window, and takes it down once the pointer leaves, the
 * widget hides or changes its tip, or the user clicks, types or scrolls. Showing starts with
 * hiding, so the subject and the bubble are always replaced together.
 */
#include "vl_design/tooltips.h"

#include "vl_design/panels.h"

#include <QEvent>

namespace vl {

Tooltips::Tooltips(QObject* parent) : QObject(parent)
{
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHideDelay);
    hideTimer_.callOnTimeout(this, &Tooltips::hide);
}

bool Tooltips::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && !widget->toolTip().isEmpty()) {
            showFor(widget);
            event->accept();
            // Consumed here, so the widget does not go on to show its native tooltip.
            return true;
        }
        break;
    case QEvent::Leave:
        if (watched == subject_)
            hideTimer_.start();
        break;
    case QEvent::Hide:
    case QEvent::ToolTipChange:
        if (watched == subject_)
            hide();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Falls through to false below: the click, key or wheel still reaches its receiver.
        hide();
        break;
    default:
        break;
    }
    return false;
}

void Tooltips::showFor(QWidget* widget)
{
    constexpr int kMaxWidth = 360;
    // Also stops a pending hide timer, which would otherwise take down the new bubble.
    hide();
    subject_ = widget;
    bubble_ = new VlPanel(
        paragraph(widget->toolTip()),
        {.color = VlTheme::kRaised, .radius = VlTheme::kRadiusSmall, .padding = {10, 5, 10, 5}});
    bubble_->setParent(widget->window());
    // Without this, a bubble under the pointer would take the mouse from the widget.
    bubble_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bubble is a child of the window, not of the widget, so it would outlive it.
    connect(widget, &QObject::destroyed, bubble_, &QObject::deleteLater);
    const int width = std::min(bubble_->sizeHint().width(), kMaxWidth);
    bubble_->setGeometry(
        placedBeside(widget, {width, bubble_->heightForWidth(width)}, 6, Qt::AlignHCenter));
    bubble_->show();
}

void Tooltips::hide()
{
    hideTimer_.stop();
    subject_ = nullptr;
    if (QWidget* bubble = std::exchange(bubble_, nullptr))
        bubble->deleteLater();
}

QRect placedBeside(const QWidget* anchor, QSize size, int distance, Qt::Alignment alignment)
{
    constexpr int kMargin = 8;
    const QRect room = anchor->window()->rect().marginsRemoved(QMargins() + kMargin);
    const QRect around(anchor->mapTo(anchor->window(), QPoint()), anchor->size());
    // QRect::bottom() is the last row inside. An anchor at top 100, 30 high, ends at 129; with
    // distance 6 the box starts at 136.
    QRect box({around.left(), around.bottom() + 1 + distance}, size.boundedTo(room.size()));
    if (alignment & Qt::AlignRight)
        box.moveRight(around.right());
    else if (alignment & Qt::AlignHCenter)
        box.moveLeft(around.center().x() - box.width() / 2);
    // Flips above only if the whole box fits there; otherwise it stays below and is pushed up by
    // the clamp.
    if (box.bottom() > room.bottom() && around.top() - distance - box.height() >= room.top())
        box.moveBottom(around.top() - 1 - distance);
    box.moveRight(std::min(box.right(), room.right()));
    box.moveBottom(std::min(box.bottom(), room.bottom()));
    box.moveLeft(std::max(box.left(), room.left()));
    return box;
}

}  // namespace vl
