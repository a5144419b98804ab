#pragma once

#include <QBoxLayout>
#include <QWidget>

#include <vector>

// Layouts that read like the screen:
//
//     setLayout(column(8, {
//         row(6, {title_, stretch, iconButton(Icon::Refresh, "重新检索", [this] { reload(); })}),
//         divider(),
//         expanded(results_),
//     }));
//
// The widget that gets the layout owns everything in it. A widget that starts hidden is hidden
// before it goes in; none is shown before it has a parent, for that would open a window.
namespace vl {

// A widget, a layout or empty room. A null widget takes no place: `offered ? button : nullptr`.
struct LayoutItem {
    constexpr LayoutItem() = default;
    constexpr LayoutItem(std::nullptr_t) {}
    LayoutItem(QWidget* content) : widget(content) {}
    LayoutItem(QLayout* content) : layout(content) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int room = 0;
    int share = 0;  // of the spare room along a row or column
    Qt::Alignment alignment;
};

using LayoutItems = std::vector<LayoutItem>;

// Takes a share of the spare room. In a row, the share alone decides a widget's width.
constexpr LayoutItem expanded(LayoutItem item, int share = 1)
{
    item.share = share;
    return item;
}

inline constexpr LayoutItem stretch = expanded({});

// Room on top of the spacing.
LayoutItem gap(int size);

// Keeps its own size instead of filling its cell.
LayoutItem aligned(Qt::Alignment alignment, LayoutItem item);

QBoxLayout* row(int spacing, const LayoutItems& items = {});
QBoxLayout* column(int spacing, const LayoutItems& items = {});
void append(QBoxLayout* layout, const LayoutItem& item);

// Left to right, wrapping like text; each line is centred vertically. Hidden items take no room.
QLayout* flow(int spacing, int lineSpacing, const LayoutItems& items = {},
              Qt::Alignment alignment = Qt::AlignLeft);

QBoxLayout* padded(const QMargins& padding, const LayoutItem& item);
QBoxLayout* padded(int horizontal, int vertical, const LayoutItem& item);
QBoxLayout* padded(int all, const LayoutItem& item);

// In the middle of the room, at its own size.
QBoxLayout* centered(const LayoutItem& item);

// As wide as the room up to `width`, centred horizontally.
QBoxLayout* atMostWide(int width, const LayoutItem& item);

// The item as one widget, to hide, size or scroll as a whole.
QWidget* widgetOf(const LayoutItem& item);

QWidget* divider();

// As high as its row, unless a height is given.
QWidget* verticalDivider(int height = 0);

// The size that a wrapping widget takes when it may be at most `width` wide.
QSize sizeWithin(const QWidget* widget, int width);

// Empties a layout. Its widgets are deleted later, so one of them may be the caller.
void clearLayout(QLayout* layout);

}  // namespace vl
