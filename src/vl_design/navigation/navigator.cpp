/*
 * Keeps a stack of routes as child widgets, all of the navigator's size, and decides which are
 * visible and which has the focus. push() adds at the top, while the ways of removing routes meet
 * in removeRange(). Both change stack_ first and then bring visibility, focus and signals in line
 * with it. Removed routes are deleted later, so for a while a route can be a child without being
 * in stack_.
 */
#include "vl_design/navigation/navigator.h"

#include "vl_design/navigation/snack_bar.h"
#include "vl_design/theme.h"

#include <QApplication>

#include <ranges>

namespace vl {

Navigator::Navigator()
{
    VlTheme::install();
    setPalette(VlTheme::dark());  // a window made before the theme would pass on a light one
    // Queued, so that a focus change in progress is finished before the check for a lost one.
    connect(qApp, &QApplication::focusChanged, this, &Navigator::adoptLostFocus,
            Qt::QueuedConnection);
}

Navigator::~Navigator()
{
    // With the stack emptied first, top() gives null to code that runs while routes are destroyed.
    // The search goes through the children, so it also finds routes that were removed but still
    // await deletion.
    stack_.clear();
    const auto routes = findChildren<Route*>(Qt::FindDirectChildrenOnly);
    for (Route* route : routes | std::views::reverse)
        delete route;
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (auto* ancestor = const_cast<QWidget*>(widget); ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(ancestor))
            return navigator;
    }
    return nullptr;
}

Future<> Navigator::push(Route* route)
{
    // Read before the route joins the stack, or a new page would count as the one below itself.
    Page* below = topPage();
    if (top())
        stack_.back().focus = top()->focusWidget();
    stack_.push_back({route, route->focusWidget()});
    route->setParent(this);
    route->setGeometry(rect());
    route->show();
    // The focus moves before updateVisibility() hides a covered page, because Qt passes the focus
    // of a widget being hidden on to another one.
    focusTop();
    updateVisibility();
    if (auto* snack = findChild<SnackBar*>({}, Qt::FindDirectChildrenOnly))
        route->stackUnder(snack);
    if (auto* page = qobject_cast<Page*>(route)) {
        connect(page, &Page::opacityChanged, this, &Navigator::updateVisibility);
        if (below)
            emit below->covered();
    }
    return route->closed();
}

void Navigator::remove(Route* route)
{
    const int first = int(std::ranges::find(stack_, route, &Entry::route) - stack_.begin());
    // A route that is not in the stack, such as one dismissed twice, gives an index equal to the
    // depth.
    if (first == depth())
        return;
    int end = first + 1;
    // In a stack of page, dialog, dialog, page, removing the first page takes indices 0 to 2 and
    // stops at the second page. Removing a dialog takes that dialog alone.
    while (qobject_cast<Page*>(route) && end < depth() && !qobject_cast<Page*>(stack_[end].route))
        ++end;
    removeRange(first, end);
}

Task<> Navigator::removeDialogsOver(Page* page)
{
    // Both conditions are read again after each wait, since the stack may have changed meanwhile.
    // The loop ends once another page is on top or this one has left.
    while (topPage() == page && top() != page) {
        const Future<> closed = top()->closed();
        remove(top());
        co_await closed;
    }
}

bool Navigator::maybePop()
{
    if (depth() <= 1)
        return false;
    remove(top());
    return true;
}

void Navigator::popToFirst()
{
    if (depth() > 1)
        removeRange(1, depth());
}

Future<> Navigator::clear()
{
    if (stack_.empty())
        return readyFuture();
    // removeRange() schedules deletion from the top down, so the lowest route is the last to be
    // destroyed.
    const Future<> lastToGo = stack_.front().route->closed();
    removeRange(0, depth());
    return lastToGo;
}

void Navigator::showEvent(QShowEvent*)
{
    adoptLostFocus();
}

void Navigator::resizeEvent(QResizeEvent*)
{
    for (const Entry& entry : stack_)
        entry.route->setGeometry(rect());
}

Page* Navigator::topPage() const
{
    for (const Entry& entry : stack_ | std::views::reverse) {
        if (auto* page = qobject_cast<Page*>(entry.route))
            return page;
    }
    return nullptr;
}

void Navigator::removeRange(int first, int end)
{
    const Page* pageBefore = topPage();
    const bool topLeaves = end == depth();
    // The leaving entries are copied out and erased first, so that handlers of dismissed() find
    // the stack without them.
    const std::vector<Entry> leaving(stack_.begin() + first, stack_.begin() + end);
    stack_.erase(stack_.begin() + first, stack_.begin() + end);
    updateVisibility();
    if (topLeaves)
        focusTop();
    for (const Entry& entry : leaving | std::views::reverse) {
        entry.route->hide();
        entry.route->deleteLater();
        emit entry.route->dismissed();
    }
    if (Page* page = topPage(); page && page != pageBefore)
        emit page->uncovered();
}

void Navigator::updateVisibility()
{
    // Showing a page runs its code, which may change the stack.
    std::vector<std::pair<Route*, bool>> wanted;
    bool inSight = true;
    for (const Entry& entry : stack_ | std::views::reverse) {
        wanted.emplace_back(entry.route, inSight);
        if (const auto* page = qobject_cast<Page*>(entry.route); page && page->isOpaque())
            inSight = false;
    }
    for (const auto& [route, visible] : wanted)
        route->setVisible(visible);
}

void Navigator::focusTop()
{
    if (!top())
        return;
    // The remembered widget may have been destroyed, which makes the QPointer null, or hidden or
    // disabled since. The route itself then takes the focus.
    QWidget* former = stack_.back().focus;
    (former && former->isVisibleTo(top()) && former->isEnabled() ? former : top())->setFocus();
}

// Without a focused widget keys reach no page, and activating the window would focus some button.
void Navigator::adoptLostFocus()
{
    if (top() && !window()->focusWidget())
        top()->setFocus();
}

}  // namespace vl
