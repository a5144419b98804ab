#pragma once

#include "vl_design/motion.h"

#include <QAbstractScrollArea>

#include <map>
#include <optional>
#include <vector>

namespace vl {

// A list of any length that builds only the rows on screen. A row is as high as it asks to be at
// the list's width, and may change its height. A row that scrolls out is deleted, unless it holds
// the keyboard focus, so rows keep no state of their own.
class VirtualList : public QAbstractScrollArea {
    Q_OBJECT

public:
    using RowBuilder = std::function<QWidget*(int index)>;

    struct Range {
        int first;
        int last;
    };

    explicit VirtualList(RowBuilder buildRow, int estimatedRowHeight = 64);

    int count() const { return int(heights_.size()); }

    // Builds the rows anew for changed data, staying at the same place as far as it still exists.
    void setCount(int count);
    void rebuildRows() { setCount(count()); }

    // Room around the rows, which scrolls with them, and between them.
    void setPadding(const QMargins& padding, int spacing = 0);

    // The rows that exist now, by index: for updating them in place.
    const std::map<int, QWidget*>& builtRows() const { return rows_; }
    QWidget* rowAt(int index) const;  // null when it is not built

    // Absent while the list is hidden or empty.
    std::optional<Range> visibleRange() const { return visible_; }

    // Puts the top of a row `alignment` of the way down the viewport, as far as the ends allow.
    // A hidden list does so when it is shown. An index outside the list is ignored.
    void jumpTo(int index, double alignment = 0);
    void animateTo(int index, double alignment = 0);

signals:
    // By wheel or scroll bar, never by a call.
    void userScrolled();

protected:
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int, int) override;

private:
    struct Target {
        int index;
        double alignment;
    };

    int extentOf(int index);
    int distanceBetween(int from, int to) const;
    int rowWidth() const;
    void glide(double progress);
    void stopGliding();
    void layOut();
    void settleAnchor();
    int lastVisibleRow(int& bottom);
    void placeRows(int last);
    void syncScrollBar();

    RowBuilder buildRow_;
    int estimatedRowHeight_;
    QMargins padding_;
    int spacing_ = 0;
    std::vector<int> heights_;  // as last measured, or the estimate
    std::map<int, QWidget*> rows_;
    std::optional<Range> visible_;

    // The position is one row's place in the viewport, so measuring other rows never moves it.
    int anchor_ = 0;
    int anchorTop_ = 0;

    std::optional<Target> pendingJump_;
    std::optional<Target> glideTarget_;
    double glided_ = 0;
    Tween glide_{this, 160ms};
    bool layingOut_ = false;
};

}  // namespace vl
