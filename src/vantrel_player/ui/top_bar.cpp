/*
 * Moves the window when a strip of its content is dragged, and keeps a top bar's content clear of
 * the caption buttons. While it is shown, the drag area filters the application's events,
 * remembers a suitable press and asks the frame controller for a drag once the pointer has gone
 * far enough. TopBar finds the same controller through its parents and follows its changes.
 */
#include "vantrel_player/ui/top_bar.h"

#include "vantrel_player/ui/window_frame.h"
#include "vl_design/labels.h"
#include "vl_design/theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace vl {
namespace {

constexpr double kDragDistance = 18;
constexpr int kRightPadding = 12;

}  // namespace

CaptionDragArea::CaptionDragArea(const LayoutItem& child)
{
    setLayout(column(0, {child}));
}

// The pointer is watched where it enters the window, before a child can take its events.
void CaptionDragArea::showEvent(QShowEvent*)
{
    qApp->installEventFilter(this);
}

void CaptionDragArea::hideEvent(QHideEvent*)
{
    qApp->removeEventFilter(this);
    downAt_.reset();
}

bool CaptionDragArea::eventFilter(QObject* watched, QEvent* event)
{
    // The application filter also sees the events sent on to widgets. Taking only those of the
    // native window keeps position() in window coordinates, and the first test makes the cast
    // below valid.
    if (!event->isSinglePointEvent() || watched != window()->windowHandle())
        return false;
    const QPoint point = static_cast<QSinglePointEvent*>(event)->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        downAt_ = canDragFrom(point) ? std::optional(point) : std::nullopt;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        downAt_.reset();
    } else if (event->type() == QEvent::MouseMove && downAt_
               && QLineF(*downAt_, point).length() >= kDragDistance) {
        // Cleared first, so one press starts at most one drag. From (100, 20), a move to (110, 30)
        // is 14.1 away and does nothing; one to (110, 35) is 18.03 away and starts it.
        downAt_.reset();
        if (auto* controller = WindowFrameScope::maybeOf(this);
            controller && controller->available())
            controller->startDrag();
    }
    return false;
}

bool CaptionDragArea::canDragFrom(QPoint windowPoint) const
{
    // childAt() finds the topmost widget, so a press on something laid over the strip from outside
    // it starts no drag.
    const QWidget* hit = window()->childAt(windowPoint);
    return isAncestorOf(hit) && !qobject_cast<const QLineEdit*>(hit);
}

TopBar::TopBar(const LayoutItem& content, Rule rule, int leftPadding)
    : CaptionDragArea(content), rule_(rule), leftPadding_(leftPadding)
{
    setFixedHeight(VlTheme::kTopBarHeight);
}

void TopBar::showEvent(QShowEvent* event)
{
    CaptionDragArea::showEvent(event);
    if (const auto* controller = WindowFrameScope::maybeOf(this)) {
        // The controller is found through the parents, so the lookup waits until the bar is shown.
        // Showing can happen again and again; the unique connection keeps applyInset() from being
        // connected twice.
        connect(controller, &WindowFrameController::changed, this, &TopBar::applyInset,
                Qt::UniqueConnection);
    }
    applyInset();
}

void TopBar::paintEvent(QPaintEvent*)
{
    if (rule_ == Rule::Below)
        QPainter(this).fillRect(0, height() - 1, width(), 1, VlTheme::kHairline);
}

void TopBar::applyInset()
{
    layout()->setContentsMargins(leftPadding_, 0,
                                 kRightPadding + WindowFrameScope::rightInset(this), 0);
}

QBoxLayout* sectionHeading(Icon icon, const QString& title)
{
    return row(
        10, {gap(12), new IconView(icon, 20), label(title, {.size = 15, .weight = 600}), stretch});
}

}  // namespace vl
