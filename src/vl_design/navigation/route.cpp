#include "vl_design/navigation/route.h"

#include "vl_design/navigation/navigator.h"

namespace vl {

Route::Route()
{
    setFocusPolicy(Qt::ClickFocus);
}

Route::~Route()
{
    closed_.resolve();
}

void Route::dismiss()
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->remove(this);
}

bool Route::focusNextPrevChild(bool next)
{
    // Qt also asks when the focused widget is hidden or disabled. The focus must not land on some
    // button then, where Space would press it.
    QWidget* start = window()->focusWidget();
    if (!start || !start->isVisible() || !start->isEnabled()) {
        setFocus();
        return true;
    }
    const auto step = next ? &QWidget::nextInFocusChain : &QWidget::previousInFocusChain;
    for (QWidget* other = (start->*step)(); other != start; other = (other->*step)()) {
        if (isAncestorOf(other) && other->focusPolicy() & Qt::TabFocus && !other->focusProxy()
            && other->isVisible() && other->isEnabled()) {
            other->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

Page::Page()
{
    setAutoFillBackground(true);
}

void Page::setOpaque(bool opaque)
{
    setAutoFillBackground(opaque);
    emit opacityChanged();
}

}  // namespace vl
