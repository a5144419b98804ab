#pragma once

#include "vantrel_player/player/dialogs/subtitle_attach_flows.h"
#include "vantrel_player/player/ocr/ocr_flow.h"
#include "vantrel_player/player/player_commands.h"
#include "vantrel_player/player/player_key_map.h"
#include "vantrel_player/player/study/shadowing/shadowing_overlay.h"
#include "vantrel_player/player/study/study_links.h"

#include <QWidget>

namespace vl {

class PlayerArea;
class TranscriptPanel;
class VideoStage;

// The player once its session exists, which must outlive it: the top bar, the stage, the controls
// and the transcript, and the wiring between them.
class PlayerView : public QWidget {
    Q_OBJECT

public:
    // `onSave` is offered for an online medium.
    PlayerView(PlayerSessionController& session, std::function<void()> onSave);

    // Answers whether the key was a shortcut.
    bool handleKey(const QKeyEvent& event);

private:
    QWidget* buildTopBar(std::function<void()> onSave);
    bool focusSearch();
    void openSubtitles();
    void onEscape();
    void maybePromptAudioTracks();

    PlayerSessionController& session_;
    PlayerCommands commands_{session_};
    PlayerKeyMap keys_{session_, commands_};
    StudyLinks study_{session_, commands_, this};
    SubtitleAttachFlows attachFlows_{session_, this};
    OcrFlow ocrFlow_{session_, this};
    VideoStage* stage_;
    TranscriptPanel* transcript_;
    PlayerArea* area_;
    std::optional<ShadowingOverlay> shadowing_;
};

}  // namespace vl
