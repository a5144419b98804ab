/*
 * Follows playback through the cues: each engine state is turned into track time, looked up in the
 * index, and signalled if another cue became active. A jump can pin its cue, which then overrides
 * the lookup until the position is inside the cue or the timer finds it elsewhere. Replacing the
 * track or its calibration drops the pin, since its index and times belong to what was there
 * before.
 */
#include "vantrel_player/session/subtitles/cue_timeline.h"

#include "vantrel_player/session/playback/seek_display.h"

#include <algorithm>

namespace vl {

CueTimeline::CueTimeline(SessionCore& core, const SeekDisplay& seeks)
    : core_(core), seeks_(seeks), track_(core.media().track), index_(core.takeOpeningCues())
{
    pinTimer_.setSingleShot(true);
    pinTimer_.setInterval(5s);
    pinTimer_.callOnTimeout(this, &CueTimeline::onPinTimeout);
}

std::optional<int> CueTimeline::positionOf(const Cue& cue) const
{
    // The index a cue carries is only a hint: the id must match too, or a cue of another track
    // would be taken for the one in its place. Otherwise the ids are searched.
    if (cue.index >= 0 && cue.index < std::ssize(cues()) && cues()[cue.index].id == cue.id)
        return cue.index;
    const auto found = std::ranges::find(cues(), cue.id, &Cue::id);
    return found == cues().end() ? std::nullopt : std::optional<int>(found - cues().begin());
}

Duration CueTimeline::seekTimeOf(const Cue& cue) const
{
    return std::max(projectCueTime(cue.start), Duration::zero());
}

std::optional<double> CueTimeline::activeCueProgress() const
{
    const auto cue = activeCue();
    // A cue without length would divide by zero below.
    if (!cue || cue->end <= cue->start)
        return std::nullopt;
    const Duration played = trackTime(seeks_.displayPosition()) - cue->start;
    // A pinned cue is active before its start is reached, which would give a negative share.
    return std::clamp(toSeconds(played) / toSeconds(cue->end - cue->start), 0.0, 1.0);
}

std::optional<int> CueTimeline::activeIndexAt(Duration position) const
{
    return index_.activeIndexAt(trackTime(position));
}

std::optional<Cue> CueTimeline::preferredCue() const
{
    if (activeCueIndex_ || !hasSubtitle())
        return activeCue();
    const Duration time = trackTime(core_.state().position);
    if (const auto containing = index_.indexAt(time))
        return cueOf(containing);
    // Never the end of the list, as an empty one has returned above.
    return *std::ranges::min_element(cues(), {},
                                     [time](const Cue& cue) { return abs(cue.start - time); });
}

std::optional<Cue> CueTimeline::followAnchorCue() const
{
    if (activeCueIndex_ || !hasSubtitle())
        return activeCue();
    // `front()` is evaluated even when a previous cue is found, so the cues must not be empty
    // here.
    return index_.previousBefore(trackTime(core_.state().position)).value_or(cues().front());
}

std::optional<Cue> CueTimeline::sentenceAfter(const Cue& cue) const
{
    const auto position = positionOf(cue);
    return position ? index_.sentenceAfter(*position) : std::nullopt;
}

std::optional<Cue> CueTimeline::sentenceBefore(const Cue& cue) const
{
    const auto position = positionOf(cue);
    return position ? index_.sentenceBefore(*position) : std::nullopt;
}

void CueTimeline::setSubtitle(std::optional<SubtitleTrack> track, std::vector<Cue> cues)
{
    track_ = std::move(track);
    index_ = SubtitleIndex(std::move(cues));
    releasePin();
    // Set without `activate`, which would stay silent if the new track's active cue had the same
    // index as the old one's.
    activeCueIndex_ = activeIndexAt(seeks_.displayPosition());
    emit cuesChanged();
    emit activeCueChanged();
    core_.notify();
}

void CueTimeline::calibrate(Duration offset, double scale)
{
    if (!track_)
        return;
    track_->offset = offset;
    track_->scaleFactor = scale;
    releasePin();
    onState();
}

void CueTimeline::pin(int index)
{
    pin_ = CuePin{index, seekTimeOf(cues()[index]), projectCueTime(cues()[index].end)};
    pinTimer_.start();
    activate(index);
}

bool CueTimeline::onState()
{
    const Duration position = core_.state().position;
    // For a cue from 10 s to 12 s, a position of exactly 10 s keeps the pin and 10.1 s releases
    // it; the lookup then takes over.
    if (pin_ && pin_->reaches(position))
        releasePin();
    return activate(pin_ ? pin_->index : activeIndexAt(position));
}

std::optional<Cue> CueTimeline::cueOf(std::optional<int> index) const
{
    return index ? std::optional(cues()[*index]) : std::nullopt;
}

bool CueTimeline::activate(std::optional<int> index)
{
    if (std::exchange(activeCueIndex_, index) == index)
        return false;
    emit activeCueChanged();
    core_.notify();
    return true;
}

void CueTimeline::onPinTimeout()
{
    // With the same cue, 9.2 s keeps the pin, as up to a second early counts as near, while 30 s
    // drops it. The timer also fires after a release, hence the check for a pin.
    if (pin_ && !pin_->nearStart(core_.state().position)) {
        releasePin();
        onState();
    }
}

}  // namespace vl
