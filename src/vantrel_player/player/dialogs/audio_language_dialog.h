#pragma once

#include "vl_design/navigation/dialog.h"

namespace vl {

class PlayerSessionController;

// Switches the dub and, when the learner opened it, adjusts the audio delay.
class AudioLanguageDialog : public Dialog {
public:
    struct Options {
        bool automatic;  // offered by the player, on first opening a medium with several dubs
    };

    AudioLanguageDialog(PlayerSessionController& session, Options options);

private:
    QLayout* buildTrackList();
    QLayout* buildDelaySection();

    PlayerSessionController& session_;
};

}  // namespace vl
