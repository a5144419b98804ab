/*
 * Draws a window without the system's frame and lets the user resize it through a transparent
 * child widget, masked to a thin ring along the edges. A press on the ring becomes a resize run by
 * the window system. The ring has to match the window's size and lie above the content, so it is
 * refitted on each resize and raised once a view is attached.
 */
#include "runner/frameless_window.h"

#include "vl_design/layout.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace vl {
namespace {

constexpr QRect kInitialGeometry(10, 10, 1280, 720);
constexpr QSize kMinimumSize(360, 240);
constexpr int kBorder = 4;   // thin, for scroll bars lie at the edge too
constexpr int kCorner = 16;  // how far along the border a corner reaches

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    // Two edges at once mean a corner; what falls through to the end has one edge.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    return edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

// An invisible ring over the window's content.
class ResizeBorder : public QWidget {
public:
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hovering.
    explicit ResizeBorder(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Only the ring takes the mouse: at 1280x720 the inner 1272x712 is cut out, and events
        // there reach the content.
        setMask(QRegion(rect()) - rect().marginsRemoved(QMargins() + kBorder));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        setCursor(cursorFor(edgesAt(event->pos())));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            window()->windowHandle()->startSystemResize(edgesAt(event->pos()));
    }

private:
    Qt::Edges edgesAt(QPoint point) const
    {
        // The mask keeps points within 4 pixels of an edge, so at least one flag is set. Near the
        // top left, (10, 2) gives left and top, while (100, 2) gives top alone.
        Qt::Edges edges;
        edges.setFlag(Qt::LeftEdge, point.x() < kCorner);
        edges.setFlag(Qt::RightEdge, point.x() >= width() - kCorner);
        edges.setFlag(Qt::TopEdge, point.y() < kCorner);
        edges.setFlag(Qt::BottomEdge, point.y() >= height() - kCorner);
        return edges;
    }
};

}  // namespace

FramelessWindow::FramelessWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), resizeBorder_(new ResizeBorder(this))
{
    const QRect desktop = screen()->availableGeometry();
    setMinimumSize(kMinimumSize);
    // Moved to the desktop's origin, then clipped: a 1280x690 desktop at (0, 30) gives 1270x680 at
    // (10, 40).
    setGeometry(kInitialGeometry.translated(desktop.topLeft()) & desktop);
}

void FramelessWindow::attachChildView(QWidget* view)
{
    setLayout(column(0, {view}));
    // The view becomes a child after the ring and would otherwise cover it.
    resizeBorder_->raise();
}

void FramelessWindow::resizeEvent(QResizeEvent*)
{
    resizeBorder_->setGeometry(rect());
}

void FramelessWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        resizeBorder_->setVisible(!isMaximized() && !isFullScreen());
}

}  // namespace vl
