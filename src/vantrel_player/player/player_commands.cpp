/*
 * Passes requests on to the session's transport or volume control and tells the screen about them.
 * Moves end in announce, which emits movedToCue, and volume changes end in showVolume, which posts
 * a notice.
 */
#include "vantrel_player/player/player_commands.h"

#include "vantrel_player/session/player_session_controller.h"

namespace vl {

void PlayerCommands::togglePlayback()
{
    // Emitted while the engine still has its old state, so the negated flag is the state to come.
    emit togglingPlayback(!session_.engine().snapshot().playing);
    session_.transport().togglePlayback();
}

void PlayerCommands::seekTo(Duration position)
{
    session_.transport().seekTo(position);
    // Where the timeline has no cue, announce stays silent.
    announce(session_.timeline().cueAt(position));
}

void PlayerCommands::seekBy(Duration delta)
{
    seekTo(session_.displayPosition() + delta);
}

void PlayerCommands::jumpToCue(const Cue& cue, bool autoplay)
{
    // The caller's wish and the shadowing setting must both allow playback; either one can hold it
    // back.
    session_.transport().jumpToCue(cue, autoplay && jumpsStartPlayback_);
    announce(cue);
}

void PlayerCommands::previousSentence()
{
    announce(session_.transport().previousSentence());
}

void PlayerCommands::nextSentence()
{
    announce(session_.transport().nextSentence());
}

void PlayerCommands::changeVolume(double delta)
{
    session_.volumeRate().nudgeVolume(delta);
    showVolume();
}

void PlayerCommands::toggleMute()
{
    session_.volumeRate().toggleMute();
    showVolume();
}

void PlayerCommands::announce(const std::optional<Cue>& cue)
{
    if (cue)
        emit movedToCue(*cue);
}

void PlayerCommands::showVolume()
{
    const PlaybackVolume volume = session_.volumeRate().volume();
    session_.showNotice(volume.isSilent() ? "已静音" : QString("音量 %1%").arg(volume.percent()));
}

}  // namespace vl
