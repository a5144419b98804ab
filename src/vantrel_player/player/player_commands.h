#pragma once

#include "vl_core/entities/cue.h"

#include <QObject>

namespace vl {

class PlayerSessionController;

// What the keys and the controls ask of the session, together with what the screen does about it.
class PlayerCommands : public QObject {
    Q_OBJECT

public:
    explicit PlayerCommands(PlayerSessionController& session) : session_(session) {}

    void togglePlayback();
    void seekTo(Duration position);

    // From where the last seek is heading, so that quick steps add up.
    void seekBy(Duration delta);

    void jumpToCue(const Cue& cue, bool autoplay = true);
    void previousSentence();
    void nextSentence();

    // While shadowing, a jump leaves the player paused.
    void setJumpsStartPlayback(bool start) { jumpsStartPlayback_ = start; }

    // These show the volume as the status.
    void changeVolume(double delta);
    void toggleMute();

signals:
    // Just before it happens.
    void togglingPlayback(bool toPlaying);

    // The learner has gone to this cue.
    void movedToCue(const vl::Cue& cue);

private:
    void announce(const std::optional<Cue>& cue);
    void showVolume();

    PlayerSessionController& session_;
    bool jumpsStartPlayback_ = true;
};

}  // namespace vl
