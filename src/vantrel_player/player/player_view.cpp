/*
 * Joins the stage, controls, transcript and dialogs of one session and routes keys and button
 * actions between them. The constructor defines the actions once and shares them, so that the
 * controls and the S key toggle the same shadowing. Keys pass through handleKey, which deals with
 * search itself and leaves the rest to the key map.
 */
#include "vantrel_player/player/player_view.h"

#include "vantrel_player/player/controls/control_bar.h"
#include "vantrel_player/player/dialogs/audio_language_dialog.h"
#include "vantrel_player/player/dialogs/shortcut_help_dialog.h"
#include "vantrel_player/player/dialogs/subtitle_dialog.h"
#include "vantrel_player/player/player_area.h"
#include "vantrel_player/player/player_chrome.h"
#include "vantrel_player/player/stage/video_stage.h"
#include "vantrel_player/player/transcript/transcript_panel.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_design/kit.h"

#include <QKeyEvent>

namespace vl {

PlayerView::PlayerView(PlayerSessionController& session, Action onSave) : session_(session)
{
    const CueActions cueActions = study_.cueActions();
    // These run only later, on request, so they may name area_ and shadowing_, which are filled in
    // further down.
    const ControlBar::Actions barActions{
        .openHelp = [this] { (new ShortcutHelpDialog)->open(this); },
        .openAudio =
            [this] { (new AudioLanguageDialog(session_, {.automatic = false}))->open(this); },
        .openSubtitles = [this] { openSubtitles(); },
        .openShadowing = [this] { shadowing_->toggle(); },
        .toggleTranscript = [this] { area_->setTranscriptVisible(!area_->transcriptVisible()); },
    };
    stage_ = new VideoStage(session, commands_, cueActions, ocrFlow_.packInstall());
    transcript_ = new TranscriptPanel(session, cueActions);
    area_ = new PlayerArea(stage_, new ControlBar(session, commands_, barActions), transcript_);
    setLayout(column(0, {buildTopBar(std::move(onSave)), expanded(area_)}));
    // Made here and not with the other members because it needs the stage, which exists only now.
    shadowing_.emplace(session, commands_, *this, *stage_, barActions.openSubtitles);
    keys_.bind(Qt::Key_S, barActions.openShadowing);
    keys_.bind(Qt::Key_Escape, [this] { onEscape(); });

    connect(&session, &PlayerSessionController::changed, this, &PlayerView::maybePromptAudioTracks);
    // The session may have wanted the prompt before the connection was made, and the view is not
    // visible during its constructor, so this looks once more when the event loop runs.
    QTimer::singleShot(0, this, &PlayerView::maybePromptAudioTracks);
}

bool PlayerView::handleKey(const QKeyEvent& event)
{
    // Tested before the key map, which ignores modifiers and does nothing while a field is edited.
    // On macOS Qt reports Command as Control and Control as Meta, so either works there.
    if (event.key() == Qt::Key_F && event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return focusSearch();
    return keys_.handle(event);
}

bool PlayerView::focusSearch()
{
    // A hidden widget cannot take the focus, so the transcript is shown first; this also changes
    // the learner's stored choice.
    area_->setTranscriptVisible(true);
    return transcript_->focusSearch();
}

QWidget* PlayerView::buildTopBar(Action onSave)
{
    const OpenedMedia& media = session_.media();
    // A local medium gets no save button, and onSave is dropped.
    if (!media.isOnlineSource())
        return playerTopBar(media.ref.displayName);
    return playerTopBar(
        media.ref.displayName,
        row(8, {new Tag("在线"), iconButton(Icon::Download, "保存到本地", std::move(onSave))}));
}

void PlayerView::openSubtitles()
{
    // The actions capture this view, so the dialog must not outlive it; PlayerPage removes open
    // dialogs before it replaces the medium.
    const SubtitleDialog::Actions actions{
        .attachFile = [this] { return attachFlows_.attachSubtitle(); },
        .attachLink = [this] { return attachFlows_.attachOnlineSubtitle(); },
        .runOcr = [this] { ocrFlow_.runOcr(); },
        .startOcr = [this](const EmbeddedSubtitleInfo& track) { ocrFlow_.startOcr(track); },
    };
    (new SubtitleDialog(session_, actions))->open(this);
}

void PlayerView::onEscape()
{
    if (session_.loops().loopMode() != LoopMode::None && !shadowing_->close())
        session_.loops().clearLoop();
}

void PlayerView::maybePromptAudioTracks()
{
    // While the view is hidden the prompt is left unacknowledged, so a later change can still
    // raise it.
    if (!isVisible() || !session_.audioTracks().promptAudioTracks())
        return;
    // Acknowledged before the dialog opens, so that a change arriving meanwhile does not open a
    // second one.
    session_.audioTracks().acknowledgeAudioTrackPrompt();
    (new AudioLanguageDialog(session_, {.automatic = true}))->open(this);
}

}  // namespace vl
