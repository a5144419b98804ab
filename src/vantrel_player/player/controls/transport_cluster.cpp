/*
 * Builds the centre of the bar: the play button with the shadowing chip tucked under its right
 * side, between the two skip buttons. The buttons paint their own discs, while PlayBlock holds
 * both and paints the glow behind them. Taps go to the commands, and the play icon follows the
 * session's state rather than the tap, so it shows what playback really does.
 */
#include "vantrel_player/player/controls/transport_cluster.h"

#include "vantrel_player/player/follow_session.h"
#include "vantrel_player/player/player_commands.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr int kDisc = 44;
constexpr int kGlow = 8;       // the room around the disc that its shadow needs
constexpr int kTabReach = 37;  // how far the shadowing tab sticks out

void shrinkWhilePressed(QPainter& painter, const QAbstractButton& button)
{
    constexpr double kPressedScale = 0.94;
    if (!button.isDown())
        return;
    // The point must come from a QRectF: QRect::center() rounds to whole pixels and would give 21
    // instead of 22 for a disc of 44. Without the two translations the button would shrink towards
    // its top left corner.
    const QPointF center = QRectF(button.rect()).center();
    painter.translate(center);
    painter.scale(kPressedScale, kPressedScale);
    painter.translate(-center);
}

class PlayPauseButton : public Clickable {
public:
    explicit PlayPauseButton(Action onTap) : Clickable({}, std::move(onTap))
    {
        setFixedSize(kDisc, kDisc);
        // The hover colour is transparent because paintEvent brightens the disc itself, and the
        // base class, painting later, would otherwise lay its tint over it.
        setBackground({.radius = VlTheme::kRadiusPill}, VlTheme::kTransparent);
    }

    void setPlaying(bool playing)
    {
        playing_ = playing;
        // Names what a tap will do, not the present state, for readers that cannot see the icon.
        setAccessibleName(playing ? "暂停" : "播放");
        setToolTip(playing ? "暂停 (Space)" : "播放 (Space)");
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class paints, as Qt allows one
            // active painter per widget. It also keeps the pressed scale away from the focus ring.
            QPainter painter(this);
            shrinkWhilePressed(painter, *this);
            paintBox(painter, rect(),
                     {.color = mixed(VlTheme::kPrimary, VlTheme::kWhite, 0.14 * hoverAmount()),
                      .radius = VlTheme::kRadiusPill});
            paintIcon(painter, playing_ ? Icon::Pause : Icon::PlayArrow, rect(), 26,
                      VlTheme::kWhite);
        }
        Clickable::paintEvent(event);  // the focus ring
    }

private:
    bool playing_ = false;
};

// Its left end lies under the play button.
class ShadowingChip : public Clickable {
public:
    explicit ShadowingChip(Action onTap) : Clickable({}, std::move(onTap))
    {
        setFixedSize(51, 36);
        setAccessibleName("跟读");
        setToolTip("跟读 (S)");
        setBackground({.radius = VlTheme::kRadiusPill}, VlTheme::kTransparent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            shrinkWhilePressed(painter, *this);
            const QColor color =
                mixed(VlTheme::kRaised, VlTheme::kWhite, 0.04 + 0.06 * hoverAmount());
            // Extended to the left by its own height, the pill has its round left end clipped
            // away, so the chip runs straight in under the play button.
            paintBox(painter, rect().adjusted(-height(), 0, 0, 0),
                     {.color = color, .radius = VlTheme::kRadiusPill});
            // Moved to the right because the disc covers up to 14 of the chip's left side.
            paintIcon(painter, Icon::MicNone, rect().adjusted(10, 0, 0, 0), 20, VlTheme::kText);
        }
        Clickable::paintEvent(event);
    }
};

// Holds the two, and paints the glow that reaches beyond the button.
class PlayBlock : public QWidget {
public:
    PlayBlock(PlayPauseButton* play, QWidget* chip) : play_(play)
    {
        // That is 89 by 60. The chip starts at 38 and is 51 wide, so it ends exactly at the right
        // edge, 37 beyond the disc; chip and disc are both centred at y = 30.
        setFixedSize(kGlow + kDisc + kTabReach, kDisc + 2 * kGlow);
        // Parented before the play button, since later siblings lie on top in Qt.
        chip->setParent(this);
        chip->move(kGlow + 30, kGlow + 4);
        play->setParent(this);
        play->move(kGlow, kGlow);
        // The glow belongs to this widget, so a repaint of the button alone would leave it at its
        // old strength.
        connect(play, &Clickable::hoverChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The shift of 2 down and the reach of 6 together use up the 8 of room below the disc.
        paintGlow(painter, play_->geometry().translated(0, 2),
                  withOpacity(VlTheme::kPrimary, play_->hovered() ? 0.40 : 0.24), kGlow - 2);
    }

private:
    PlayPauseButton* play_;
};

}  // namespace

QWidget* transportCluster(PlayerSessionController& session, PlayerCommands& commands,
                          Action openShadowing)
{
    auto* play = new PlayPauseButton([&] { commands.togglePlayback(); });
    followSession(
        session, play,
        [&] {
            const PlaybackState& state = session.state();
            // A medium that cannot be played shows the play icon even while playing is set.
            return state.playing && !state.isUnplayable();
        },
        [play](bool playing) { play->setPlaying(playing); });
    // The first gap balances the tab, so the disc sits in the middle of the cluster: besides a
    // skip button, there are 37 + 4 + 8 = 49 on its left and 37 + 12 = 49 on its right.
    return widgetOf(row(
        0, {
               gap(kTabReach),
               iconButton(
                   Icon::SkipPrevious, "上一句 (J)", [&] { commands.previousSentence(); }, 22, 34),
               gap(12 - kGlow),
               new PlayBlock(play, new ShadowingChip(std::move(openShadowing))),
               gap(12),
               iconButton(
                   Icon::SkipNext, "下一句 (L)", [&] { commands.nextSentence(); }, 22, 34),
           }));
}

}  // namespace vl
