/*
 * Draws the mask block, its handles and its buttons, and turns mouse input on block and handles
 * into taps and drags. A grip reports either a tap or a started, moved and ended drag, and leaves
 * the geometry to its listeners. What is painted depends on the shared chrome, whose opacity fades
 * frame, handles and buttons together, while frost and tint keep their own.
 */
#include "vantrel_player/player/mask/mask_pieces.h"

#include "vantrel_player/player/mask/frost.h"

namespace vl {
namespace {

constexpr double kDragSlop = 2;
constexpr double kCornerRadius = 3;
constexpr double kFullSigma = 16;

QColor shadow(double opacity)
{
    return withOpacity(VlTheme::kBlack, opacity);
}

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (!edges)
        return Qt::SizeAllCursor;
    if (!(edges & (Qt::LeftEdge | Qt::RightEdge)))
        return Qt::SizeVerCursor;
    // Top left has both flags and bottom right has neither, so equal flags mean the falling
    // diagonal; the other two corners get the rising one.
    return edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge) ? Qt::SizeFDiagCursor
                                                                       : Qt::SizeBDiagCursor;
}

}  // namespace

MaskGrip::MaskGrip(const MaskChrome& chrome, Qt::Edges edges) : chrome_(chrome), edges_(edges)
{
    setCursor(cursorFor(edges));
}

void MaskGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Taken in window coordinates, because the grip itself moves during the drag and local
    // positions would shift with it.
    pressedAt_ = event->scenePosition();
    dragging_ = false;
}

void MaskGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_)
        return;
    const QPointF by = event->scenePosition() - *pressedAt_;
    // A move by (1, 1) has length 2 and is still a tap; (2, 1) starts a drag. From then on moves
    // are reported even if the pointer returns to where it began.
    if (by.manhattanLength() > kDragSlop && !std::exchange(dragging_, true))
        emit dragStarted();
    if (dragging_)
        emit dragged(by);
}

void MaskGrip::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is cleared only by the left button, and a release without a recorded press is
    // ignored.
    if (event->button() != Qt::LeftButton || !std::exchange(pressedAt_, std::nullopt))
        return;
    if (dragging_)
        emit dragEnded();
    else
        emit tapped();
}

MaskBlock::MaskBlock(const MaskChrome& chrome, const MaskBoardSettings& settings, Backdrop backdrop)
    : MaskGrip(chrome, {}), settings_(settings), backdrop_(std::move(backdrop))
{
    setObjectName("mask-board-block");
    setAccessibleName("遮挡板，拖动调整位置，拖动四角调整大小，双击进入或退出调整");
}

void MaskBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // At zero opacity the blur would have no width, so its cost is saved.
    if (settings_.frosted && settings_.opacity > 0)
        paintFrost(painter);
    QColor tint = settings_.color;
    tint.setAlphaF(float(settings_.opacity));
    paintBox(painter, rect(), {.color = tint, .radius = settings_.frosted ? kCornerRadius : 0});
    if (chrome_.frameVisible())
        paintBorder(painter);
}

void MaskBlock::paintFrost(QPainter& painter) const
{
    QImage under(size(), QImage::Format_RGB32);
    // Black shows wherever the backdrop paints nothing.
    under.fill(VlTheme::kBlack);
    {
        QPainter backdrop(&under);
        // The backdrop paints in the parent's coordinates; the shift brings the part beneath the
        // block to the image's origin. The inner braces end this painter before the image is read.
        backdrop.translate(-pos());
        backdrop_(backdrop);
    }
    QPainterPath outline;
    outline.addRoundedRect(rect(), kCornerRadius, kCornerRadius);
    painter.setClipPath(outline);
    // The root lets the blur grow quickly at low opacity: 0.25 already gives a sigma of 8, half of
    // the full 16. The blurred image may be smaller than the block and is stretched to fit,
    // smoothly thanks to the hint set in paintEvent().
    painter.drawImage(rect(), blurred(under, kFullSigma * std::sqrt(settings_.opacity)));
    // Tint and border are painted next and must not be cut by the outline.
    painter.setClipping(false);
}

void MaskBlock::paintBorder(QPainter& painter) const
{
    constexpr double kDashWidth = 1.2;
    QPen dashes(withOpacity(VlTheme::kWhite, 0.9), kDashWidth, Qt::SolidLine, Qt::FlatCap);
    // Qt counts dashes in pen widths, so dividing gives 6 pixels drawn and 4 left out. The flat
    // cap keeps the dashes from growing into the gaps.
    dashes.setDashPattern({6 / kDashWidth, 4 / kDashWidth});
    painter.setOpacity(chrome_.opacity());
    painter.setBrush(Qt::NoBrush);
    // The dark line goes first, so that the white dashes stand out on bright pictures too.
    for (const QPen& pen : {QPen(shadow(0.35), 3), dashes}) {
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius,
                                kCornerRadius);
    }
}

MaskHandle::MaskHandle(const MaskChrome& chrome, Qt::Edges edges) : MaskGrip(chrome, edges)
{
    const char* across = edges & Qt::LeftEdge ? "Left" : edges & Qt::RightEdge ? "Right" : "Center";
    setObjectName(QString("mask-board-handle-") + (edges & Qt::TopEdge ? "top" : "bottom")
                  + across);
    setFixedSize(22, 22);
}

void MaskHandle::placeOn(const QRect& block)
{
    const int across = edges() & Qt::LeftEdge    ? 0
                       : edges() & Qt::RightEdge ? block.width()
                                                 : block.width() / 2;
    const int down = edges() & Qt::TopEdge ? 0 : block.height();
    // Centres the handle on its point of the edge. For a block of 200 by 100 at (50, 40), the
    // bottom centre handle goes to (139, 129), with its middle at (150, 140).
    move(block.topLeft() + QPoint(across - width() / 2, down - height() / 2));
}

void MaskHandle::paintEvent(QPaintEvent*)
{
    // Only the inner 10 of the 22 pixels are drawn as the square; the margin makes it easier to
    // grab.
    const QRectF square = QRectF(rect()).adjusted(6, 6, -6, -6);
    QPainter painter(this);
    painter.setOpacity(chrome_.opacity());
    paintGlow(painter, square.translated(0, 1), shadow(0.35), 3);
    paintBox(painter, square, {VlTheme::kWhite, shadow(0.55), 2});
}

MaskButton::MaskButton(const MaskChrome& chrome, Icon icon, const QString& tooltip, Action onTap)
    : Clickable(nullptr, std::move(onTap)), chrome_(chrome), icon_(icon)
{
    setToolTip(tooltip);
    // The button shows just an icon, so assistive tools need the name in words.
    setAccessibleName(tooltip);
    setFixedSize(24, 24);
}

void MaskButton::paintEvent(QPaintEvent* event)
{
    Clickable::paintEvent(event);
    QPainter painter(this);
    painter.setOpacity(chrome_.opacity());
    paintBox(painter, rect(),
             {shadow(0.62), withOpacity(VlTheme::kWhite, 0.35), VlTheme::kRadiusPill});
    paintIcon(painter, icon_, rect(), 14, VlTheme::kWhite);
}

}  // namespace vl
