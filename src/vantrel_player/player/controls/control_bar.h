#pragma once

#include "vl_design/controls/clickable.h"

namespace vl {

class BarAction;
class PlayerCommands;
class PlayerSessionController;

// The strip under the stage: the seek bar between its clocks, and every action of the player. Its
// height follows from its width.
class ControlBar : public QWidget {
public:
    struct Actions {
        Action openHelp;
        Action openAudio;
        Action openSubtitles;
        Action openShadowing;
        Action toggleTranscript;
    };

    struct TranscriptState {
        bool shown;
        bool canToggle;
    };

    ControlBar(PlayerSessionController& session, PlayerCommands& commands, const Actions& actions);

    void setTranscriptState(TranscriptState state);

private:
    QLayout* buildClockRow(PlayerCommands& commands);
    QWidget* buildLeftGroup(const Actions& actions);
    QWidget* buildRightGroup(const Actions& actions);

    PlayerSessionController& session_;
    BarAction* panelAction_ = nullptr;
    QWidget* panelToggle_ = nullptr;
};

}  // namespace vl
