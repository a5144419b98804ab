/*
 * Breaks a run of items into lines that fit a width, then places them. linesFor does the
 * measuring; sizeFor adds its lines up for the size queries and setGeometry places the same lines,
 * so the height reported for a width agrees with what is placed. No result is cached, so each
 * query measures the items again.
 */
#include "vl_design/flow_layout.h"

namespace vl {

FlowLayout::FlowLayout(int spacing, int lineSpacing, Qt::Alignment lineAlignment)
    : itemSpacing_(spacing), lineSpacing_(lineSpacing), lineAlignment_(lineAlignment)
{
    setContentsMargins({});
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.emplace_back(item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[index].get() : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (!itemAt(index))
        return nullptr;
    // The caller takes over the item. It is released before the erase, which would otherwise
    // delete it.
    QLayoutItem* item = items_[index].release();
    items_.erase(items_.begin() + index);
    return item;
}

QSize FlowLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const auto& item : items_)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowLayout::setGeometry(const QRect& area)
{
    QLayout::setGeometry(area);
    // Spare height is split above and below the lines. In an area that is too short, the max keeps
    // the first line at the top edge instead of above it.
    int top = area.top() + std::max(0, area.height() - heightForWidth(area.width())) / 2;
    for (const Line& line : linesFor(area.width())) {
        // With 100 of room and a line of 70, spare is 30: the line starts 30 in when
        // right-aligned, 15 in when centred.
        const int spare = area.width() - line.size.width();
        int left = area.left();
        if (lineAlignment_ & (Qt::AlignRight | Qt::AlignHCenter))
            left += lineAlignment_ & Qt::AlignRight ? spare : spare / 2;
        for (const auto& [item, size] : line.cells) {
            item->setGeometry({QPoint(left, top + (line.size.height() - size.height()) / 2), size});
            left += size.width() + itemSpacing_;
        }
        top += line.size.height() + lineSpacing_;
    }
}

std::vector<FlowLayout::Line> FlowLayout::linesFor(int width) const
{
    std::vector<Line> lines;
    for (const auto& item : items_) {
        if (item->isEmpty())
            continue;
        // An item that wants more than the whole width is cut down to it, so it fits on a line of
        // its own.
        QSize size = item->sizeHint().boundedTo({width, QWIDGETSIZE_MAX});
        if (item->hasHeightForWidth())
            size.setHeight(item->heightForWidth(size.width()));
        // At width 100 and spacing 8, items of 40, 50 and 30 make two lines: 40 + 8 + 50 = 98
        // fits, 98 + 8 + 30 does not. The empty test comes first because back() needs a line.
        if (lines.empty() || lines.back().size.width() + itemSpacing_ + size.width() > width)
            lines.emplace_back();
        Line& line = lines.back();
        line.size.rwidth() += size.width() + (line.cells.empty() ? 0 : itemSpacing_);
        line.size.setHeight(std::max(line.size.height(), size.height()));
        line.cells.emplace_back(item.get(), size);
    }
    return lines;
}

QSize FlowLayout::sizeFor(int width) const
{
    // Starts one gap below zero, as each line adds a gap: two lines of 20 with gaps of 6 give -6 +
    // 26 + 26 = 46. Without lines the height stays at or below zero, which the final expandedTo
    // lifts to 0.
    QSize size(0, -lineSpacing_);
    for (const Line& line : linesFor(width)) {
        size.setWidth(std::max(size.width(), line.size.width()));
        size.rheight() += lineSpacing_ + line.size.height();
    }
    return size.expandedTo({0, 0});
}

}  // namespace vl
