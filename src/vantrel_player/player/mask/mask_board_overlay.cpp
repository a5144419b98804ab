/*
 * Places the mask's widgets on the stage and connects three parties: the board state with the
 * rectangle and tint, the chrome with what is visible, and the grips with the pointer. A drag
 * writes a new rectangle to the board, and a change in the board or the chrome leads back to
 * arrange(), which lays everything out afresh. While editing is on or the panel is open, a filter
 * on the whole application watches for presses elsewhere.
 */
#include "vantrel_player/player/mask/mask_board_overlay.h"

#include "vantrel_player/player/mask/mask_geometry.h"
#include "vantrel_player/player/mask/mask_settings_panel.h"
#include "vantrel_player/session/mask/mask_board_state.h"

namespace vl {

MaskBoardOverlay::MaskBoardOverlay(QWidget* stage, MaskBoardState& board, Backdrop backdrop)
    : QObject(stage),
      board_(board),
      wasEnabled_(board.settings().enabled),
      dismissLayer_(new Clickable(nullptr, [this] { chrome_.closePanel(); })),
      block_(new MaskBlock(chrome_, board.settings(), std::move(backdrop))),
      settingsButton_(
          new MaskButton(chrome_, Icon::Settings, "遮挡设置", [this] { chrome_.togglePanel(); })),
      closeButton_(new MaskButton(chrome_, Icon::Close, "关闭遮挡板", [this] { close(); }))
{
    dismissLayer_->setObjectName("mask-board-dismiss");
    settingsButton_->setObjectName("mask-board-settings-button");
    closeButton_->setObjectName("mask-board-close-button");
    // Six handles result, three along the top edge and three along the bottom.
    for (const Qt::Edges row : {Qt::TopEdge, Qt::BottomEdge}) {
        for (const Qt::Edges edges : {row | Qt::LeftEdge, row, row | Qt::RightEdge}) {
            handles_.push_back(new MaskHandle(chrome_, edges));
            connectGrip(handles_.back());
        }
    }
    connectGrip(block_);
    connect(block_, &MaskGrip::tapped, &chrome_, &MaskChrome::tapBlock);

    // Later children of a widget lie above earlier ones, so this order is the stacking: the
    // dismiss layer first, then the block, the buttons and the handles.
    dismissLayer_->setParent(stage);
    for (QWidget* piece : pieces()) {
        piece->setParent(stage);
        piece->installEventFilter(this);
    }
    connect(&board, &MaskBoardState::changed, this, &MaskBoardOverlay::onSettingsChanged);
    connect(&chrome_, &MaskChrome::changed, this, &MaskBoardOverlay::arrange);
    arrange();
}

MaskBoardOverlay::~MaskBoardOverlay()
{
    // Members are destroyed after this body but before QObject drops its connections, so anything
    // chrome_ still emitted would reach arrange() in a half-destroyed overlay.
    chrome_.disconnect(this);
}

// Until the first call the box is empty, and arrange() keeps the block, buttons and handles
// hidden.
void MaskBoardOverlay::setBox(const QRect& box)
{
    box_ = box;
    arrange();
}

bool MaskBoardOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Asked afterwards, for a step from one piece to another is a leave and then an enter.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        QTimer::singleShot(0, this, [this] {
            chrome_.setHovered(std::ranges::any_of(pieces(), [](const QWidget* piece) {
                return piece->isVisible() && piece->underMouse();
            }));
        });
    }
    // The application filter also sees events for objects that are not widgets, such as windows;
    // the type check is what makes the cast valid.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
        onPress(static_cast<QWidget*>(watched));
    // Events are only observed here and always go on to their target.
    return false;
}

std::vector<QWidget*> MaskBoardOverlay::pieces() const
{
    std::vector<QWidget*> all{block_, settingsButton_, closeButton_};
    all.insert(all.end(), handles_.begin(), handles_.end());
    return all;
}

void MaskBoardOverlay::connectGrip(MaskGrip* grip)
{
    connect(grip, &MaskGrip::dragStarted, this, [this] {
        // Each step of a drag is worked out from this rectangle and the whole distance since the
        // press, so snapping and clamping do not add up along the way.
        dragStart_ = board_.settings().rect;
        chrome_.setDragging(true);
    });
    connect(grip, &MaskGrip::dragged, this,
            [this, grip](QPointF by) { dragBy(grip->edges(), by); });
    connect(grip, &MaskGrip::dragEnded, this, [this] { chrome_.setDragging(false); });
}

void MaskBoardOverlay::dragBy(Qt::Edges edges, QPointF by)
{
    // The chrome can end a drag while the button is still down, for example when playback starts.
    // The grip goes on reporting moves, which are dropped here.
    if (!chrome_.isDragging())
        return;
    MaskBoardSettings settings = board_.settings();
    settings.rect = edges ? resizedRect(dragStart_, edges, by, box_.size())
                          : movedRect(dragStart_, by, box_.size());
    board_.updateMaskBoard(settings);
}

void MaskBoardOverlay::close()
{
    MaskBoardSettings settings = board_.settings();
    settings.enabled = false;
    board_.updateMaskBoard(settings);
}

void MaskBoardOverlay::onSettingsChanged()
{
    const bool enabled = board_.settings().enabled;
    // Switching on or off needs no direct arrange(), as startHint() and reset() both emit changed.
    if (std::exchange(wasEnabled_, enabled) == enabled)
        arrange();
    else if (enabled)
        chrome_.startHint();
    else
        chrome_.reset();
}

void MaskBoardOverlay::onPress(QWidget* target)
{
    const bool onPanel = panel_ && panel_->isAncestorOf(target);
    if (onPanel || std::ranges::count(pieces(), target) > 0)
        return;
    chrome_.leaveEditing();
    // That layer stays for the whole click, or the picture would get the rest of it.
    if (target != dismissLayer_)
        chrome_.closePanel();
}

void MaskBoardOverlay::arrange()
{
    constexpr int kButtonGap = 4;
    const bool shown = board_.settings().enabled && !box_.isEmpty();
    const QRect block = pixelRectOf(board_.settings().rect, box_);
    block_->setGeometry(block);
    block_->setVisible(shown);

    // QRect::right() is the last pixel inside, hence the 1. With a block from x 100 and 200 wide,
    // left starts at 300; the 24 pixel close button goes to 272 and the settings button to 244.
    int left = block.right() + 1;
    for (QWidget* button : {closeButton_, settingsButton_}) {
        left -= button->width() + kButtonGap;
        button->move(left, block.top() + kButtonGap);
        button->setVisible(shown && chrome_.buttonsVisible());
    }
    for (MaskHandle* handle : handles_) {
        handle->placeOn(block);
        handle->setVisible(shown && chrome_.frameVisible());
    }
    // A fade or a new tint moves nothing, so the repaint has to be asked for.
    for (QWidget* piece : pieces())
        piece->update();
    arrangePanel(block);

    // Only then does a press elsewhere in the window matter.
    if (chrome_.isEditing() || chrome_.panelOpen())
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void MaskBoardOverlay::arrangePanel(const QRect& block)
{
    dismissLayer_->setGeometry(box_);
    dismissLayer_->setVisible(chrome_.panelOpen());

    // The place is absent both when the panel is closed and when the box has no room for it;
    // either way an existing panel is removed.
    const auto place = chrome_.panelOpen() ? settingsPanelRect(block, box_) : std::nullopt;
    if (place) {
        if (!panel_) {
            panel_ = new MaskSettingsPanel(board_);
            panel_->setParent(block_->parentWidget());
        }
        panel_->setGeometry(*place);
        panel_->show();
    } else if (QWidget* closed = std::exchange(panel_, nullptr)) {
        // Hidden at once but deleted from the event loop, so that no handler further up the call
        // stack loses the panel under it.
        closed->hide();
        closed->deleteLater();
    }
}

}  // namespace vl
