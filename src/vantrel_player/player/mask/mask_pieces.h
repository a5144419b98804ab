#pragma once

#include "vantrel_player/player/mask/mask_chrome.h"
#include "vantrel_player/session/mask/mask_board_settings.h"
#include "vl_design/controls/clickable.h"
#include "vl_design/icon.h"

// The widgets that make up the mask board.
namespace vl {

// Paints what lies under the board, in the coordinates of the pieces' parent.
using Backdrop = std::function<void(QPainter&)>;

// Tells a tap from a drag.
class MaskGrip : public QWidget {
    Q_OBJECT

public:
    // Those that it drags; none when it moves the whole board.
    Qt::Edges edges() const { return edges_; }

signals:
    void tapped();
    void dragStarted();
    void dragged(QPointF sincePress);
    void dragEnded();

protected:
    MaskGrip(const MaskChrome& chrome, Qt::Edges edges);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    const MaskChrome& chrome_;

private:
    Qt::Edges edges_;
    std::optional<QPointF> pressedAt_;
    bool dragging_ = false;
};

class MaskBlock : public MaskGrip {
public:
    MaskBlock(const MaskChrome& chrome, const MaskBoardSettings& settings, Backdrop backdrop);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintFrost(QPainter& painter) const;
    void paintBorder(QPainter& painter) const;

    const MaskBoardSettings& settings_;
    Backdrop backdrop_;
};

class MaskHandle : public MaskGrip {
public:
    MaskHandle(const MaskChrome& chrome, Qt::Edges edges);

    void placeOn(const QRect& block);

protected:
    void paintEvent(QPaintEvent*) override;
};

class MaskButton : public Clickable {
public:
    MaskButton(const MaskChrome& chrome, Icon icon, const QString& tooltip, Action onTap);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const MaskChrome& chrome_;
    Icon icon_;
};

}  // namespace vl
