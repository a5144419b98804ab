#include "vl_design/controls/scroll_area.h"

#include <QKeyEvent>

namespace vl {

ScrollArea::ScrollArea(const LayoutItem& content, Height height)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(widgetOf(content));
    widget()->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    if (height == Height::Content) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

int ScrollArea::heightForWidth(int width) const
{
    const int height = widget()->hasHeightForWidth() ? widget()->heightForWidth(width)
                                                     : widget()->sizeHint().height();
    return std::clamp(height, widget()->minimumHeight(), widget()->maximumHeight());
}

bool ScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void ScrollArea::keyPressEvent(QKeyEvent* event)
{
    event->ignore();  // keys belong to the page
}

bool ScrollArea::focusNextPrevChild(bool next)
{
    const QWidget* before = window()->focusWidget();
    const bool byTab = before && before->isVisible() && before->isEnabled();
    if (byTab)
        return QScrollArea::focusNextPrevChild(next);
    // Focus that moves on from a widget that was hidden or disabled must not scroll the area, so
    // QScrollArea, which would bring the new focus into view, is passed over on purpose.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

}  // namespace vl
