/*
 * Converts between the mask's rectangle, stored as shares of the video box, and pixels, and works
 * out drags and the panel's place. Nothing is kept between calls: drags take the rectangle they
 * started from and the total distance. Both drag functions divide by the box size, so the box must
 * not be empty.
 */
#include "vantrel_player/player/mask/mask_geometry.h"

namespace vl {
namespace {

constexpr double kSnapDistance = 8;
constexpr QSizeF kLeastSize(40, 24);
constexpr QSize kPanelSize(196, 229);
constexpr int kLeastPanelWidth = 150;
constexpr int kPanelMargin = 8;
constexpr int kPanelInset = 4;

// The near and the far side, along one axis of `extent` pixels.
std::pair<double, double> movedSides(double near, double length, double by, double extent)
{
    // With an extent of 1000 and a length of 0.4, the centred position is 0.3. A near side of 0.2
    // dragged by 95 pixels reaches 0.295, 5 pixels away, and snaps to 0.3.
    const double centred = 0.5 - length / 2;
    double moved = std::clamp(near + by / extent, 0.0, 1 - length);
    if (std::abs(moved - centred) * extent <= kSnapDistance)
        moved = centred;
    // Rounding in the sum could otherwise put the far side just past 1.
    return {moved, std::min(moved + length, 1.0)};
}

// A board that is below the minimum and against the box's edge leaves its side nowhere to go.
double draggedSide(double side, double by, double lowest, double highest)
{
    return lowest <= highest ? std::clamp(side + by, lowest, highest) : side;
}

}  // namespace

QRect pixelRectOf(const MaskRect& rect, const QRect& box)
{
    return QRectF(box.x() + rect.left * box.width(), box.y() + rect.top * box.height(),
                  rect.width() * box.width(), rect.height() * box.height())
        .toRect();
}

MaskRect movedRect(const MaskRect& start, QPointF by, QSizeF box)
{
    const auto [left, right] = movedSides(start.left, start.width(), by.x(), box.width());
    const auto [top, bottom] = movedSides(start.top, start.height(), by.y(), box.height());
    return {left, top, right, bottom};
}

MaskRect resizedRect(const MaskRect& start, Qt::Edges edges, QPointF by, QSizeF box)
{
    const double dx = by.x() / box.width();
    const double dy = by.y() / box.height();
    // The pixel minimum as a share of the box: 40 pixels in a box 400 wide make 0.1. In large
    // boxes kLeastSide can be the greater limit.
    const double width = std::max(kLeastSize.width() / box.width(), MaskRect::kLeastSide);
    const double height = std::max(kLeastSize.height() / box.height(), MaskRect::kLeastSide);
    MaskRect rect = start;
    // Only the dragged sides move, each stopped by the box and by the least size from the opposite
    // side. With right at 0.5 and a least width of 0.1, left stays within 0 and 0.4.
    if (edges & Qt::LeftEdge)
        rect.left = draggedSide(start.left, dx, 0, start.right - width);
    if (edges & Qt::RightEdge)
        rect.right = draggedSide(start.right, dx, start.left + width, 1);
    if (edges & Qt::TopEdge)
        rect.top = draggedSide(start.top, dy, 0, start.bottom - height);
    if (edges & Qt::BottomEdge)
        rect.bottom = draggedSide(start.bottom, dy, start.top + height, 1);
    return rect;
}

std::optional<QRect> settingsPanelRect(const QRect& block, const QRect& box)
{
    const QRect room = box.marginsRemoved({kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin});
    // Only the width may shrink. A box 200 wide leaves room for a panel of 184; one 160 wide
    // leaves 144, below the minimum, so there is no panel.
    const QSize size(std::min(kPanelSize.width(), room.width()), kPanelSize.height());
    if (size.width() < kLeastPanelWidth || room.height() < size.height())
        return std::nullopt;

    const int above = block.top() - kPanelMargin - size.height();
    // Above the block if that fits, otherwise below it.
    const int top = above >= room.top() ? above : block.bottom() + 1 + kPanelMargin;
    const int left = block.right() + 1 - kPanelInset - size.width();
    // The size checks above keep each lower bound at or under its upper one, as std::clamp
    // requires. Clamping may push the panel over the block when neither side has enough room.
    return QRect(QPoint(std::clamp(left, room.left(), room.right() + 1 - size.width()),
                        std::clamp(top, room.top(), room.bottom() + 1 - size.height())),
                 size);
}

}  // namespace vl
