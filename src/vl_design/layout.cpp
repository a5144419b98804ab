/*
 * Turns LayoutItems into Qt layouts. Rows and columns pass each item to append, which decides what
 * it becomes; padded, centered and atMostWide are compositions of those two. widgetOf serves the
 * places that need one widget, such as flow, whose layout is filled with widgets only.
 */
#include "vl_design/layout.h"

#include "vl_design/flow_layout.h"
#include "vl_design/panels.h"

namespace vl {
namespace {

QBoxLayout* boxLayout(QBoxLayout::Direction direction, int spacing, const LayoutItems& items)
{
    auto* layout = new QBoxLayout(direction);
    // A layout set on a widget would otherwise take the margins of the style.
    layout->setContentsMargins({});
    layout->setSpacing(spacing);
    for (const LayoutItem& item : items)
        append(layout, item);
    return layout;
}

QWidget* hairline()
{
    return new VlPanel({}, {.color = VlTheme::kHairline,
                            .borderColor = VlTheme::kTransparent,
                            .radius = 0,
                            .padding = {}});
}

}  // namespace

LayoutItem gap(int size)
{
    LayoutItem item;
    item.room = size;
    return item;
}

LayoutItem aligned(Qt::Alignment alignment, LayoutItem item)
{
    item.alignment = alignment;
    return item;
}

QBoxLayout* row(int spacing, const LayoutItems& items)
{
    return boxLayout(QBoxLayout::LeftToRight, spacing, items);
}

QBoxLayout* column(int spacing, const LayoutItems& items)
{
    return boxLayout(QBoxLayout::TopToBottom, spacing, items);
}

void append(QBoxLayout* layout, const LayoutItem& item)
{
    // The first match wins, so `expanded(gap(8))` is a stretch and its 8 is dropped. An item with
    // nothing set adds nothing.
    if (item.widget) {
        layout->addWidget(item.widget, item.share, item.alignment);
    } else if (item.layout) {
        layout->addLayout(item.layout, item.share);
        // addLayout takes no alignment, and setAlignment finds the inner layout only once it has
        // been added.
        layout->setAlignment(item.layout, item.alignment);
    } else if (item.share > 0) {
        layout->addStretch(item.share);
    } else if (item.room > 0) {
        layout->addSpacing(item.room);
    }
}

QLayout* flow(int spacing, int lineSpacing, const LayoutItems& items, Qt::Alignment alignment)
{
    auto* layout = new FlowLayout(spacing, lineSpacing, alignment);
    for (const LayoutItem& item : items) {
        // Gaps, stretches and null widgets are left out, since only the spacing separates items in
        // a flow.
        if (item.widget || item.layout)
            layout->addWidget(widgetOf(item));
    }
    return layout;
}

QBoxLayout* padded(const QMargins& padding, const LayoutItem& item)
{
    QBoxLayout* layout = column(0, {item});
    layout->setContentsMargins(padding);
    return layout;
}

QBoxLayout* padded(int horizontal, int vertical, const LayoutItem& item)
{
    return padded({horizontal, vertical, horizontal, vertical}, item);
}

QBoxLayout* padded(int all, const LayoutItem& item)
{
    return padded(all, all, item);
}

QBoxLayout* centered(const LayoutItem& item)
{
    // The stretches share out the spare room as long as the item has no share of its own.
    return column(0, {stretch, row(0, {stretch, item, stretch}), stretch});
}

QBoxLayout* atMostWide(int width, const LayoutItem& item)
{
    QWidget* content = widgetOf(item);
    content->setMaximumWidth(width);
    QBoxLayout* layout = row(0, {expanded(content)});
    // The content has the only share, so it grows to its maximum first and the sides split the
    // rest: 600 of room and a width of 420 leave 90 on each side. The stretches are added directly
    // because append ignores a share of 0.
    layout->insertStretch(0, 0);
    layout->addStretch(0);
    return layout;
}

QWidget* widgetOf(const LayoutItem& item)
{
    if (item.widget)
        return item.widget;
    auto* widget = new QWidget;
    // A bare gap or stretch is wrapped in a column. For a widget or a layout, the item's share and
    // alignment are not carried over, so the caller sets them on the result.
    widget->setLayout(item.layout ? item.layout : column(0, {item}));
    return widget;
}

QWidget* divider()
{
    QWidget* line = hairline();
    line->setFixedHeight(1);
    return line;
}

QWidget* verticalDivider(int height)
{
    QWidget* line = hairline();
    line->setFixedWidth(1);
    if (height > 0)
        line->setFixedHeight(height);
    return line;
}

QSize sizeWithin(const QWidget* widget, int width)
{
    const int fitted = std::min(widget->sizeHint().width(), width);
    // The widget has to support height for width; a plain QWidget without such a layout answers
    // -1.
    return {fitted, widget->heightForWidth(fitted)};
}

void clearLayout(QLayout* layout)
{
    // takeAt gives up ownership and returns null when the layout is empty, which ends the loop.
    while (const std::unique_ptr<QLayoutItem> item{layout->takeAt(0)}) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, and until then the widget would still show at its
            // old place.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // An inner layout is its own item and is deleted at the end of this pass, so its
            // widgets have to be taken care of first.
            clearLayout(inner);
        }
    }
    layout->invalidate();
}

}  // namespace vl
