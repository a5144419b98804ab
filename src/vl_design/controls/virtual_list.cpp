/*
 * Shows a long list while building only the rows in view, plus one that holds the focus. The
 * position is a pair: anchor_ is a row and anchorTop_ the place of its top in the viewport, so a
 * corrected height further up does not shift what is seen. Wheel, scroll bar, jumps and glides
 * change this pair or leave a pendingJump_, then call layOut. That settles the anchor, measures
 * down to the last visible row, places the rows and updates the scroll bar. Unmeasured rows count
 * with the estimated height.
 */
#include "vl_design/controls/virtual_list.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include <numeric>

namespace vl {
namespace {

constexpr double kPixelsPerWheelUnit = 0.6;

void discard(QWidget* row)
{
    row->hide();
    // Deleted later because the call may come from within an event of this very row.
    row->deleteLater();
}

}  // namespace

VirtualList::VirtualList(RowBuilder buildRow, int estimatedRowHeight)
    : buildRow_(std::move(buildRow)), estimatedRowHeight_(estimatedRowHeight)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    glide_.onChange([this](double progress) { glide(progress); });
    // This signal comes from the user's actions on the bar, not from setValue, so syncScrollBar
    // does not stop a glide or report scrolling.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        stopGliding();
        emit userScrolled();
    });
}

void VirtualList::setCount(int count)
{
    stopGliding();
    for (const auto& [index, row] : std::exchange(rows_, {}))
        discard(row);
    // Rows are all built anew, but indices that remain keep their measured heights as the better
    // estimate.
    heights_.resize(count, estimatedRowHeight_);
    anchor_ = std::clamp(anchor_, 0, std::max(0, count - 1));
    layOut();
}

void VirtualList::setPadding(const QMargins& padding, int spacing)
{
    // At the top of the list the first row moves along with the padding; further down the view
    // stays where it is.
    if (anchor_ == 0)
        anchorTop_ += padding.top() - padding_.top();
    padding_ = padding;
    spacing_ = spacing;
    layOut();
}

QWidget* VirtualList::rowAt(int index) const
{
    const auto found = rows_.find(index);
    return found == rows_.end() ? nullptr : found->second;
}

void VirtualList::jumpTo(int index, double alignment)
{
    if (index < 0 || index >= count())
        return;
    stopGliding();
    // Kept until a layout can carry it out: while the list is hidden, layOut returns early and
    // showEvent does the jump.
    pendingJump_ = {index, alignment};
    layOut();
}

void VirtualList::animateTo(int index, double alignment)
{
    if (index < 0 || index >= count() || !isVisible())
        return jumpTo(index, alignment);
    stopGliding();
    glideTarget_ = {index, alignment};
    glided_ = 0;
    glide_.animateTo(1);
}

bool VirtualList::viewportEvent(QEvent* event)
{
    const bool handled = QAbstractScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        layOut();
    return handled;
}

void VirtualList::showEvent(QShowEvent*)
{
    layOut();
}

void VirtualList::hideEvent(QHideEvent*)
{
    visible_.reset();
}

void VirtualList::wheelEvent(QWheelEvent* event)
{
    stopGliding();
    // One usual wheel notch of 120 units moves the rows by 72 pixels; a device that reports pixels
    // is followed exactly.
    anchorTop_ += event->pixelDelta().isNull()
                      ? qRound(event->angleDelta().y() * kPixelsPerWheelUnit)
                      : event->pixelDelta().y();
    layOut();
    event->accept();
    emit userScrolled();
}

void VirtualList::keyPressEvent(QKeyEvent* event)
{
    event->ignore();  // keys belong to the page
}

void VirtualList::scrollContentsBy(int, int)
{
    // Setting the bar at the end of layOut leads back here, and that must not change the anchor
    // again.
    if (layingOut_ || heights_.empty())
        return;
    const QScrollBar& bar = *verticalScrollBar();
    // An alignment of -1 puts the last row a full viewport above the top, and layOut then pulls it
    // down to the bottom edge, measuring real heights on the way.
    if (bar.value() == bar.maximum())
        return jumpTo(count() - 1, -1);  // the true end, whatever the estimates say
    anchorTop_ = padding_.top() - bar.value();
    // Walks from the top of the list by the known heights to the row that lies at the bar's value,
    // without building any.
    for (anchor_ = 0; anchor_ + 1 < count() && anchorTop_ + heights_[anchor_] < 0; ++anchor_)
        anchorTop_ += heights_[anchor_] + spacing_;
    layOut();
}

// Builds and measures a row, and answers the distance to the next.
int VirtualList::extentOf(int index)
{
    QWidget* row = rowAt(index);
    if (!row) {
        row = buildRow_(index);
        rows_.emplace(index, row);
        row->setParent(viewport());
        row->resize(rowWidth(), heights_[index]);
        row->show();
    }
    const int wanted =
        row->hasHeightForWidth() ? row->heightForWidth(rowWidth()) : row->sizeHint().height();
    // At least 1, so that even rows that ask for no height fill the viewport after a limited
    // number of them.
    heights_[index] = std::max(1, std::clamp(wanted, row->minimumHeight(), row->maximumHeight()));
    return heights_[index] + spacing_;
}

// From the top of one row to the top of another, by the heights known so far.
int VirtualList::distanceBetween(int from, int to) const
{
    if (from > to)
        return -distanceBetween(to, from);
    // Counts the gap after each row passed: from 2 to 4 it is the heights of rows 2 and 3 and two
    // spacings.
    return std::accumulate(heights_.data() + from, heights_.data() + to, (to - from) * spacing_);
}

int VirtualList::rowWidth() const
{
    return std::max(1, viewport()->width() - padding_.left() - padding_.right());
}

// The distance is only estimated, so each frame covers its share of what is left by then.
void VirtualList::glide(double progress)
{
    if (!glideTarget_)
        return;
    const auto [index, alignment] = *glideTarget_;
    // The part of the remaining way that this frame covers: from 0.5 to 0.75 it is 0.25 / 0.5,
    // half of what is left.
    const double share = (progress - glided_) / (1 - glided_);
    const double remaining =
        anchorTop_ + distanceBetween(anchor_, index) - alignment * viewport()->height();
    glided_ = progress;
    // A step this long is made as a jump, since settleAnchor would build every row passed. The
    // last frame jumps too, which lands exactly on the target. Either way the target is cleared,
    // so later frames return at the top.
    if (progress >= 1 || std::abs(remaining * share) > 2 * viewport()->height())
        pendingJump_ = std::exchange(glideTarget_, {});
    else
        anchorTop_ -= qRound(remaining * share);
    layOut();
}

void VirtualList::stopGliding()
{
    glideTarget_.reset();
    glide_.jumpTo(0);
}

void VirtualList::layOut()
{
    if (layingOut_ || !isVisible())
        return;
    const QScopedValueRollback guard(layingOut_, true);
    // Taken out even when its row no longer exists, so that a stale jump cannot act after the list
    // grows again.
    if (const auto jump = std::exchange(pendingJump_, {}); jump && jump->index < count()) {
        anchor_ = jump->index;
        anchorTop_ = qRound(jump->alignment * viewport()->height());
    }
    visible_.reset();
    if (heights_.empty()) {
        anchorTop_ = padding_.top();
    } else {
        settleAnchor();
        int bottom = 0;
        int last = lastVisibleRow(bottom);
        const int emptyRoom = viewport()->height() - padding_.bottom() - bottom;
        // The list ends above the bottom edge, so it is moved down to meet it. In a list shorter
        // than the viewport, settleAnchor then brings the first row back to the top padding.
        if (last == count() - 1 && emptyRoom > 0) {
            anchorTop_ += emptyRoom;
            settleAnchor();
            last = lastVisibleRow(bottom);
        }
        placeRows(last);
        visible_ = {anchor_, last};
    }
    syncScrollBar();
}

// Makes the first visible row the anchor, and keeps the list from leaving its top.
void VirtualList::settleAnchor()
{
    while (anchorTop_ > 0 && anchor_ > 0)
        anchorTop_ -= extentOf(--anchor_);
    if (anchor_ == 0)
        anchorTop_ = std::min(anchorTop_, padding_.top());
    // Passes over rows that have ended above the viewport, but stops at the last row, so the
    // anchor stays a valid index.
    while (anchor_ + 1 < count() && anchorTop_ + extentOf(anchor_) <= 0)
        anchorTop_ += heights_[anchor_++] + spacing_;
}

int VirtualList::lastVisibleRow(int& bottom)
{
    int last = anchor_;
    int nextTop = anchorTop_ + extentOf(last);
    while (last + 1 < count() && nextTop < viewport()->height())
        nextTop += extentOf(++last);
    // The gap after the last row is not part of the content.
    bottom = nextTop - spacing_;
    return last;
}

void VirtualList::placeRows(int last)
{
    std::erase_if(rows_, [&](const auto& entry) {
        const auto& [index, row] = entry;
        // A row with the focused widget inside is kept when it scrolls away, or the user would
        // lose the focus and any typing in it. It is parked just above the viewport.
        const bool needed =
            (index >= anchor_ && index <= last) || row->isAncestorOf(window()->focusWidget());
        if (!needed)
            discard(row);
        return !needed;
    });
    for (const auto& [index, row] : rows_) {
        const bool onScreen = index >= anchor_ && index <= last;
        const int top = onScreen ? anchorTop_ + distanceBetween(anchor_, index) : -heights_[index];
        row->setGeometry(padding_.left(), top, rowWidth(), heights_[index]);
    }
}

void VirtualList::syncScrollBar()
{
    // distanceBetween counts a gap after the last row as well, which is taken off here.
    const int content = padding_.top() + distanceBetween(0, count()) - spacing_ + padding_.bottom();
    QScrollBar& bar = *verticalScrollBar();
    bar.setRange(0, std::max(0, content - viewport()->height()));
    bar.setPageStep(viewport()->height());
    bar.setSingleStep(estimatedRowHeight_ / 2);
    // The reverse of the reckoning in scrollContentsBy, which must change together with this.
    bar.setValue(padding_.top() + distanceBetween(0, anchor_) - anchorTop_);
}

}  // namespace vl
