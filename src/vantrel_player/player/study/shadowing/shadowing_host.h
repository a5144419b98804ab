#pragma once

#include "vl_core/entities/cue.h"

namespace vl {

class PlayerCommands;
class PlayerSessionController;

// All that shadowing sees of the player, for one cue or, without subtitles, for none.
class ShadowingHost {
public:
    ShadowingHost(PlayerSessionController& session, PlayerCommands& commands,
                  std::optional<Cue> cue)
        : session_(&session), commands_(&commands), cue_(std::move(cue))
    {}

    bool isFor(const std::optional<Cue>& cue) const;
    QString cueLabel() const;
    QString referenceText() const { return cue_ ? cue_->plainText : QString(); }
    bool hasReference() const { return !referenceText().trimmed().isEmpty(); }
    std::optional<QString> localeHint() const;

    // How long the cue plays at the present rate; zero when that is not known.
    Duration referenceDuration() const;

    bool canStepBack() const { return previous().has_value(); }
    bool canStepForward() const { return next().has_value(); }
    void stepBack() const { stepTo(previous()); }
    void stepForward() const { stepTo(next()); }

    void pause() const;
    void replayReference() const;

private:
    std::optional<Cue> previous() const;
    std::optional<Cue> next() const;
    void stepTo(const std::optional<Cue>& cue) const;

    PlayerSessionController* session_;
    PlayerCommands* commands_;
    std::optional<Cue> cue_;
};

}  // namespace vl
