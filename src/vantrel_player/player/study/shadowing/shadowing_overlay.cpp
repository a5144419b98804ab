/*
 * Owns the life and place of the one floating panel: panel_ is null while it is closed, and open()
 * and close() are where it appears and goes. A toggle, a jump to a cue and a change of subtitle
 * track each end in retargeting an open panel when the cue differs. Dragging changes the stored
 * position_, while resizing the layer just places the panel again from it.
 */
#include "vantrel_player/player/study/shadowing/shadowing_overlay.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/player/follow_session.h"
#include "vantrel_player/player/player_commands.h"
#include "vantrel_player/player/stage/video_stage.h"
#include "vantrel_player/player/study/shadowing/shadowing_panel.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace vl {
namespace {

constexpr int kMargin = 12;
constexpr QSize kSmallestPanel{120, 120};
constexpr QSize kLargestPanel{520, 320};

}  // namespace

ShadowingOverlay::ShadowingOverlay(PlayerSessionController& session, PlayerCommands& commands,
                                   QWidget& layer, const VideoStage& stage, Action onOpenSubtitles)
    : session_(session),
      commands_(commands),
      layer_(layer),
      stage_(stage),
      onOpenSubtitles_(std::move(onOpenSubtitles))
{
    layer.installEventFilter(this);
    connect(&commands, &PlayerCommands::movedToCue, this, [this](const Cue& cue) { follow(cue); });
    // The value watched is the track's id, or an empty string without a track.
    followSession(
        session, this,
        [&timeline = session.timeline()] {
            return timeline.track() ? timeline.track()->id : QString();
        },
        [this](const QString&) { follow(session_.timeline().preferredCue()); });
}

ShadowingOverlay::~ShadowingOverlay()
{
    // The layer is the panel's Qt parent and would delete it too, so this has to run while panel_
    // still points to a living widget.
    delete panel_;
}

void ShadowingOverlay::toggle()
{
    // A second press as fast as a double click is the same press: it must neither close the panel
    // that the first opened nor open afresh, with its take gone, the one that the first closed.
    const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The timer is invalid before the first toggle and after close(), so neither case swallows a
    // press.
    if (sinceToggle_.isValid() && sinceToggle_.elapsed() < doubleClick)
        return;
    const std::optional<Cue> cue = session_.timeline().preferredCue();
    if (!panel_)
        open(cue);
    else if (panel_->flow().host().isFor(cue))
        close();
    else
        panel_->retarget({session_, commands_, cue});
    // Started last because close() above invalidates it; started earlier, a toggle that closes
    // would leave the second press of a double click free to open the panel again.
    sinceToggle_.start();
}

bool ShadowingOverlay::close()
{
    sinceToggle_.invalidate();  // a press after another way of closing is a press of its own
    if (!panel_)
        return false;
    // Undoes what open() set: jumps start playback again only once the panel is gone.
    commands_.setJumpsStartPlayback(true);
    panel_->hide();
    std::exchange(panel_, nullptr)->deleteLater();  // its own button may be the caller
    return true;
}

bool ShadowingOverlay::eventFilter(QObject*, QEvent* event)
{
    if (panel_ && event->type() == QEvent::Resize)
        place();
    // False lets the layer handle the resize itself as well.
    return false;
}

void ShadowingOverlay::open(const std::optional<Cue>& cue)
{
    const ShadowingPanel::Actions actions{
        .onClose = [this] { close(); },
        .onOpenSubtitles = onOpenSubtitles_,
        .onDrag =
            [this](QPoint delta) {
                // Starts from where the panel is seen, not from position_, since the two differ
                // while a small window pushes it aside.
                position_ = clamped(panel_->pos() + delta);
                place();
            },
    };
    commands_.setJumpsStartPlayback(false);
    panel_ = new ShadowingPanel({session_, commands_, cue}, *session_.services().speech, actions);
    panel_->setParent(&layer_);
    position_ = clamped(defaultPosition());
    place();
    panel_->show();
}

void ShadowingOverlay::follow(const std::optional<Cue>& cue)
{
    // Retargeting drops the attempt, so a jump to the cue already shown, or to none, leaves the
    // panel alone.
    if (panel_ && cue && !panel_->flow().host().isFor(cue))
        panel_->retarget({session_, commands_, cue});
}

QSize ShadowingOverlay::panelSize() const
{
    // An 800×600 layer leaves 776×576 and gives the largest panel, 520×320; a 100×100 layer gives
    // the smallest, 120×120, which then overhangs it.
    return (layer_.size() - 2 * QSize(kMargin, kMargin))
        .expandedTo(kSmallestPanel)
        .boundedTo(kLargestPanel);
}

// Below the picture, else above it, else at the bottom of the layer.
QPoint ShadowingOverlay::defaultPosition() const
{
    const QSize size = panelSize();
    // mapTo needs the layer to be an ancestor of the stage.
    const QRect picture = stage_.pictureBox().translated(stage_.mapTo(&layer_, QPoint()));
    if (picture.isEmpty())
        return {(layer_.width() - size.width()) / 2, qRound(0.55 * layer_.height())};
    const int x = picture.x() + (picture.width() - size.width()) / 2;
    const int below = picture.y() + picture.height() + kMargin;
    const int above = picture.y() - kMargin - size.height();
    // With a 1280×720 picture filling the layer and a 520×320 panel, below is 732, above is -332
    // and lowest is 388, so the panel lies over the picture at (380, 388).
    const int lowest = layer_.height() - kMargin - size.height();
    if (below <= lowest)
        return {x, below};
    return {x, above >= kMargin ? above : lowest};
}

QPoint ShadowingOverlay::clamped(QPoint position) const
{
    const QSize room = layer_.size() - panelSize();
    // std::clamp needs its upper bound to be no less than its lower. A layer 120 wide has no room,
    // which would make the upper bound -12; the inner max lifts it to the margin.
    return {std::clamp(position.x(), kMargin, std::max(kMargin, room.width() - kMargin)),
            std::clamp(position.y(), kMargin, std::max(kMargin, room.height() - kMargin))};
}

void ShadowingOverlay::place()
{
    // Clamps without storing the result, so the panel returns to its chosen place when the window
    // grows back.
    panel_->setGeometry({clamped(position_), panelSize()});
}

}  // namespace vl
