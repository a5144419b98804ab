/*
 * Places three widgets by hand, without a QLayout: on one line when the width allows, otherwise
 * with the transport on top and the groups beneath it. placesFor computes every rectangle from the
 * width and the pieces' size hints. Both heightForWidth and the event handler use it, so the
 * height promised to the parent matches the geometry that is then set.
 */
#include "vantrel_player/player/controls/action_row.h"

#include "vl_design/layout.h"

#include <QEvent>

namespace vl {
namespace {

constexpr int kOneLineWidth = 818;
constexpr int kLineGap = 8;
constexpr int kGroupGap = 12;

QRect onLine(int x, int lineTop, int lineHeight, QSize size)
{
    return {QPoint(x, lineTop + (lineHeight - size.height()) / 2), size};
}

}  // namespace

ActionRow::ActionRow(const Pieces& pieces) : pieces_(pieces)
{
    for (QWidget* piece : {pieces.left, pieces.transport, pieces.right})
        piece->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ActionRow::heightForWidth(int width) const
{
    const Places places = placesFor(width);
    // The tallest piece of the first line starts at 0, so the height of the united rectangles is
    // also the lowest edge.
    return (places.left | places.transport | places.right).height();
}

bool ActionRow::event(QEvent* event)
{
    // With no QLayout to answer a child's changed size hint, the request is passed up here. The
    // pieces are then placed again below, since the width may stay the same and no Resize follow.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        const Places places = placesFor(width());
        pieces_.left->setGeometry(places.left);
        pieces_.transport->setGeometry(places.transport);
        pieces_.right->setGeometry(places.right);
    }
    return QWidget::event(event);
}

ActionRow::Places ActionRow::placesFor(int width) const
{
    return width >= kOneLineWidth ? inOneLine(width) : stacked(width);
}

ActionRow::Places ActionRow::inOneLine(int width) const
{
    const QSize transport = pieces_.transport->sizeHint();
    // The room on either side of the centred transport: a width of 900 and a transport of 200
    // leave 350 for each group.
    const int half = (width - transport.width()) / 2;
    const QSize left = sizeWithin(pieces_.left, half);
    const QSize right = sizeWithin(pieces_.right, half);
    const int height = std::max({left.height(), transport.height(), right.height()});
    return {onLine(0, 0, height, left), onLine(half, 0, height, transport),
            onLine(width - right.width(), 0, height, right)};
}

ActionRow::Places ActionRow::stacked(int width) const
{
    const auto centred = [width](int top, QSize size) {
        return QRect(QPoint((width - size.width()) / 2, top), size);
    };
    const QRect transport = centred(0, pieces_.transport->sizeHint());
    const QSize left = sizeWithin(pieces_.left, width);
    const QSize right = sizeWithin(pieces_.right, width);
    const int top = transport.height();  // its own glow is the gap

    // With 600 to fill and groups of 300 and 250, 38 is spare: the left group starts at 19 and the
    // right one at 331, ending 19 before the edge. Below zero, each group gets a line of its own.
    const int spare = width - left.width() - kGroupGap - right.width();
    if (spare < 0)
        return {centred(top, left), transport, centred(top + left.height() + kLineGap, right)};
    const int height = std::max(left.height(), right.height());
    return {onLine(spare / 2, top, height, left), transport,
            onLine(spare / 2 + left.width() + kGroupGap, top, height, right)};
}

}  // namespace vl
