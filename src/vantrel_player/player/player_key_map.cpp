/*
 * Maps single keys to actions on the player's commands and session. The constructor fills the
 * table, the view adds keys of its own with bind, and handle looks up the key of an event.
 */
#include "vantrel_player/player/player_key_map.h"

#include "vantrel_player/player/player_commands.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_design/controls/text_fields.h"

#include <QKeyEvent>

namespace vl {

PlayerKeyMap::PlayerKeyMap(PlayerSessionController& session, PlayerCommands& commands)
{
    constexpr Duration kSeekStep = 5s;
    constexpr double kVolumeStep = 0.05;
    LoopController& loops = session.loops();

    // The captured references reach the session and the commands themselves, so both must outlive
    // this map.
    bind(Qt::Key_Space, [&] { commands.togglePlayback(); });
    // kSeekStep is captured by value because the action runs after the constructor's locals are
    // gone.
    bind(Qt::Key_Left, [&commands, kSeekStep] { commands.seekBy(-kSeekStep); });
    bind(Qt::Key_Right, [&commands, kSeekStep] { commands.seekBy(kSeekStep); });
    bind(Qt::Key_BracketLeft, [&] { session.volumeRate().nudgeRate(-1); });
    bind(Qt::Key_BracketRight, [&] { session.volumeRate().nudgeRate(1); });
    bind(Qt::Key_J, [&] { commands.previousSentence(); });
    bind(Qt::Key_L, [&] { commands.nextSentence(); });
    bind(Qt::Key_A, [&] { loops.setLoopA(); });
    bind(Qt::Key_B, [&] { loops.setLoopB(); });
    bind(Qt::Key_R, [&] { loops.toggleSentenceLoop(); });
    bind(Qt::Key_Up, [&] { commands.changeVolume(kVolumeStep); });
    bind(Qt::Key_Down, [&] { commands.changeVolume(-kVolumeStep); });
    bind(Qt::Key_M, [&] { commands.toggleMute(); });
}

bool PlayerKeyMap::handle(const QKeyEvent& event) const
{
    // Only the key code is compared, so modifiers make no difference. A repeat or a key typed into
    // a field answers false, which leaves the event to the caller.
    const auto action = actions_.find(event.key());
    if (action == actions_.end() || event.isAutoRepeat() || isEditingText())
        return false;
    (*action)();
    return true;
}

}  // namespace vl
