#pragma once

#include "vantrel_player/player/cue_actions.h"

#include <QWidget>

namespace vl {

class Label;
class PlayerSessionController;
class TranscriptEditor;
class TranscriptReader;

// Every cue of the current track, to read or to edit. Only the rows in sight are built.
class TranscriptPanel : public QWidget {
    Q_OBJECT

public:
    TranscriptPanel(PlayerSessionController& session, CueActions actions);

    // Opens the search or, in edit mode, find and replace. False when there is nothing to search.
    bool focusSearch();

private:
    void enterEditing();
    void leaveEditing();
    void showMode();

    PlayerSessionController& session_;
    CueActions actions_;
    Label* emptyHint_;
    TranscriptReader* reader_;
    TranscriptEditor* editor_ = nullptr;
};

}  // namespace vl
