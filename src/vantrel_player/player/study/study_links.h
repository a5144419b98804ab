#pragma once

#include "vantrel_player/player/cue_actions.h"
#include "vl_async/scope.h"

class QWidget;

namespace vl {

class PlayerCommands;
class PlayerSessionController;
struct WordLookupTarget;

// The ways from a cue to the study tools, which open over `view`.
class StudyLinks {
public:
    StudyLinks(PlayerSessionController& session, PlayerCommands& commands, QWidget* view)
        : session_(session), commands_(commands), view_(view)
    {}

    CueActions cueActions();

private:
    void openLookup(const Cue& cue, const WordLookupTarget& target);
    Task<> collectCue(Cue cue);
    void openVocabulary();

    PlayerSessionController& session_;
    PlayerCommands& commands_;
    QWidget* view_;
    Scope scope_;
};

}  // namespace vl
