/*
 * Holds items and reports a height that depends on the width, which is how a parent layout learns
 * the room needed after wrapping. The items are owned here through unique_ptr, while lines are
 * worked out afresh for each query and never stored.
 */
#pragma once

#include <QLayout>

#include <memory>
#include <vector>

namespace vl {

// The layout behind `flow`.
class FlowLayout : public QLayout {
public:
    FlowLayout(int spacing, int lineSpacing, Qt::Alignment lineAlignment);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return sizeFor(width).height(); }
    // Asked for a practically unlimited width, so the preferred size is that of all items on one
    // line.
    QSize sizeHint() const override { return sizeFor(QWIDGETSIZE_MAX); }
    QSize minimumSize() const override;
    void setGeometry(const QRect& area) override;

private:
    struct Line {
        // Each item with the size it will get. The pointers are borrowed from items_, so a Line
        // must not outlive a change to the items.
        std::vector<std::pair<QLayoutItem*, QSize>> cells;
        QSize size{0, 0};
    };

    std::vector<Line> linesFor(int width) const;
    QSize sizeFor(int width) const;

    std::vector<std::unique_ptr<QLayoutItem>> items_;
    int itemSpacing_;
    int lineSpacing_;
    Qt::Alignment lineAlignment_;
};

}  // namespace vl
