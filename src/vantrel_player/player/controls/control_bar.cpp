/*
 * Assembles the strip from a row of clocks around the seek bar and an ActionRow below it. What the
 * controls show comes from the session, through followSession or a signal, and taps go out through
 * the commands, the given actions or the session's own parts. The transcript panel's button is the
 * exception: its owner reports that state through setTranscriptState. The session is held by
 * reference and must outlive the bar.
 */
#include "vantrel_player/player/controls/control_bar.h"

#include "vantrel_player/player/controls/action_row.h"
#include "vantrel_player/player/controls/quality_menu_button.h"
#include "vantrel_player/player/controls/seek_bar.h"
#include "vantrel_player/player/controls/toolbar_groups.h"
#include "vantrel_player/player/controls/transport_cluster.h"
#include "vantrel_player/player/controls/volume_control.h"
#include "vantrel_player/player/follow_session.h"
#include "vl_design/kit.h"
#include "vl_platform/capabilities.h"

namespace vl {

ControlBar::ControlBar(PlayerSessionController& session, PlayerCommands& commands,
                       const Actions& actions)
    : session_(session)
{
    // buildRightGroup also fills panelAction_ and panelToggle_, so both exist by the time
    // setTranscriptState can be called.
    auto* actionRow =
        new ActionRow({.left = buildLeftGroup(actions),
                       .transport = transportCluster(session, commands, actions.openShadowing),
                       .right = buildRightGroup(actions)});
    setLayout(column(
        0, {divider(), padded({12, 6, 12, 4}, column(0, {buildClockRow(commands), actionRow}))}));
}

void ControlBar::setTranscriptState(TranscriptState state)
{
    panelAction_->setActive(state.shown);
    // Hides the wrapper rather than the button, so the divider beside it goes too.
    panelToggle_->setHidden(!state.canToggle);
}

QLayout* ControlBar::buildClockRow(PlayerCommands& commands)
{
    static const TextStyle kClock{.size = 11, .color = VlTheme::kTextSecondary};
    // Starts from the current position, because positionChanged reports only later moves.
    auto* position = label(formatClock(session_.displayPosition()), kClock)->align(Qt::AlignRight);
    auto* duration = label({}, {.size = kClock.size, .color = VlTheme::kTextMuted});
    // Passing the label as context ends the connection when the label is destroyed, so the
    // callback cannot reach a dead one.
    connect(&session_, &PlayerSessionController::positionChanged, position,
            [position](Duration time) { position->setText(formatClock(time)); });

    // Both are as wide as the duration, so the bar stays put while the digits change.
    followSession(
        session_, this, [this] { return formatClock(session_.state().duration); },
        [=](const QString& text) {
            // Runs on the text of the duration, not on its value, so both clocks are measured anew
            // just when the digits on show differ.
            duration->setText(text);
            for (Label* clock : {position, duration})
                clock->setFixedSize(kClock.widthOf(text) + 1, kClock.linePixels());
        });
    return row(0, {position, expanded(new SeekBar(session_, commands)), duration});
}

QWidget* ControlBar::buildLeftGroup(const Actions& actions)
{
    // The help covers the shortcuts, so its button is built only at level Full; at any other level
    // the list gets a null entry in its place.
    const bool hasKeyboard =
        LocalCapabilityResolver::levelOf(VlFeature::KeyboardShortcuts) == VlCapabilityLevel::Full;
    return widgetOf(flow(8, 8,
                         {
                             hasKeyboard ? new BarAction(Icon::HelpOutline, "说明",
                                                         actions.openHelp, "操作说明与快捷键")
                                         : nullptr,
                             loopControls(session_),
                             rateStepper(session_),
                         }));
}

QWidget* ControlBar::buildRightGroup(const Actions& actions)
{
    MaskBoardState& board = session_.maskBoard();
    // The capture refers to the board inside the session, not to the local name, so the handlers
    // stay valid after this method returns.
    auto* mask = new BarAction(Icon::VisibilityOff, "遮挡", [&board] { board.toggleMaskBoard(); });
    const auto showMask = [mask, &board] { mask->setActive(board.settings().enabled); };
    // Called once by hand, since the signal below tells only of later changes and the board may
    // already be enabled.
    showMask();
    connect(&board, &MaskBoardState::changed, mask, showMask);

    panelAction_ =
        new BarAction(Icon::ViewSidebar, "面板", actions.toggleTranscript, "显示或隐藏字幕面板");
    panelToggle_ = widgetOf(row(2, {barDivider(), panelAction_}));
    auto* subtitles = new BarAction(Icon::Subtitles, "字幕", actions.openSubtitles);
    // Lit while the timeline has a subtitle track, whether or not the subtitle dialog is open.
    followSession(
        session_, this, [this] { return session_.timeline().track().has_value(); },
        [subtitles](bool shown) { subtitles->setActive(shown); });
    return widgetOf(flow(2, 4,
                         {
                             new VolumeControl(session_),
                             barDivider(),
                             new BarAction(Icon::RecordVoiceOver, "配音", actions.openAudio),
                             new QualityMenuButton(session_),
                             subtitles,
                             mask,
                             panelToggle_,
                         }));
}

}  // namespace vl
