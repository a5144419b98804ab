/*
 * Answers questions about one cue, its label, language hint and length, and passes the matching
 * player actions on to the session and to PlayerCommands. The methods are const and read the
 * timeline, rate and transport anew on each call. The cue is a fixed copy, so moving to another
 * sentence takes a new host.
 */
#include "vantrel_player/player/study/shadowing/shadowing_host.h"

#include "vantrel_player/player/player_commands.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_core/text.h"
#include "vl_design/time_text.h"

namespace vl {

bool ShadowingHost::isFor(const std::optional<Cue>& cue) const
{
    // Two empty cues count as the same target; one empty and one set do not.
    return cue && cue_ ? cue->id == cue_->id : !cue && !cue_;
}

QString ShadowingHost::cueLabel() const
{
    if (!cue_)
        return "未加载字幕";
    return QString("第 %1 句 · %2 – %3")
        .arg(cue_->index + 1)
        .arg(formatClock(cue_->start), formatClock(cue_->end));
}

std::optional<QString> ShadowingHost::localeHint() const
{
    const auto& track = session_->timeline().track();
    return track ? nonBlank(track->language) : std::nullopt;
}

Duration ShadowingHost::referenceDuration() const
{
    if (!cue_)
        return 0s;
    const CueTimeline& timeline = session_->timeline();
    const Duration length =
        timeline.projectCueTime(cue_->end) - timeline.projectCueTime(cue_->start);
    // A cue that projects to 3 s at rate 1.5 lasts 2 s; a negative projected length becomes zero
    // before the division.
    return fromSeconds(std::max(0.0, toSeconds(length)) / session_->volumeRate().rate());
}

void ShadowingHost::pause() const
{
    session_->transport().pause();
}

void ShadowingHost::replayReference() const
{
    // Without a cue there is nothing to play, so this only silences the player.
    if (cue_)
        session_->transport().playCueOnce(*cue_);
    else
        pause();
}

std::optional<Cue> ShadowingHost::previous() const
{
    return cue_ ? session_->timeline().sentenceBefore(*cue_) : std::nullopt;
}

std::optional<Cue> ShadowingHost::next() const
{
    return cue_ ? session_->timeline().sentenceAfter(*cue_) : std::nullopt;
}

void ShadowingHost::stepTo(const std::optional<Cue>& cue) const
{
    if (cue)
        commands_->jumpToCue(*cue);
}

}  // namespace vl
