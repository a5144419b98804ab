/*
 * Turns play, pause, cue and sentence requests into engine calls and keeps the cue pin, the loop
 * and the stop point in line with them. Its own seeks meet in seek(), whose follow-up undoes the
 * display and the pin if the engine refuses. Without subtitles, steps go to the speech sentences,
 * which seek on their own.
 */
#include "vantrel_player/session/playback/transport.h"

#include "vantrel_player/session/playback/loop_controller.h"
#include "vantrel_player/session/playback/resume_landing.h"
#include "vantrel_player/session/playback/seek_display.h"
#include "vantrel_player/session/subtitles/cue_timeline.h"

namespace vl {

Transport::Transport(SessionCore& core, CueTimeline& timeline, SeekDisplay& seeks,
                     LoopController& loops, SpeechSentences& speech, ResumeLanding& landing)
    : core_(core),
      timeline_(timeline),
      seeks_(seeks),
      loops_(loops),
      speech_(speech),
      landing_(landing)
{}

void Transport::togglePlayback()
{
    stopAt_.reset();
    // Asks the engine itself, as core_.state() is refreshed only later, through the event loop.
    if (core_.engine().snapshot().playing)
        pause();
    else
        core_.watch(core_.engine().play());
}

Future<Result<>> Transport::pause()
{
    stopAt_.reset();
    landing_.cancel();  // a paused stream makes no progress, and is not stuck
    auto pausing = core_.engine().pause();
    core_.watch(pausing);
    return pausing;
}

void Transport::seekTo(Duration position)
{
    Duration target = std::max(position, Duration::zero());
    if (const Duration duration = core_.state().duration; duration > 0s)
        target = std::min(target, duration);
    timeline_.releasePin();
    loops_.followSeek(target);
    seek(target);
}

void Transport::jumpToCue(const Cue& cue, bool autoplay)
{
    const Duration start = timeline_.seekTimeOf(cue);
    loops_.leaveAbFor(start);
    if (const auto position = timeline_.positionOf(cue)) {
        timeline_.pin(*position);
        loops_.followJump(*position);
    }
    seek(start);
    if (autoplay && !core_.engine().snapshot().playing)
        core_.watch(core_.engine().play());
}

void Transport::playCueOnce(const Cue& cue)
{
    jumpToCue(cue);
    const Duration end = timeline_.projectCueTime(cue.end);
    // Set only after jumpToCue(), whose seek() clears it. A cue that ends no later than its seek
    // time gets no stop, since it would pause at once.
    if (loops_.loopMode() == LoopMode::None && timeline_.seekTimeOf(cue) < end)
        stopAt_ = end;
}

std::optional<Cue> Transport::nextSentence()
{
    return step(true);
}

std::optional<Cue> Transport::previousSentence()
{
    return step(false);
}

void Transport::onState()
{
    // While a seek is pending the position may still be the old one: with a stop at 12s, coming
    // from 50s would pause before the cue had played.
    if (stopAt_ && !seeks_.seekTarget() && core_.state().position >= *stopAt_)
        pause();
}

std::optional<Cue> Transport::step(bool forward)
{
    if (!timeline_.hasSubtitle()) {
        speech_.step(forward);
        return std::nullopt;
    }
    // Steps count from the position on screen, so quick presses go on from the last target rather
    // than from where the engine still is.
    const Duration time = timeline_.trackTime(seeks_.displayPosition());
    auto target =
        forward ? timeline_.index().nextForReplay(time) : timeline_.index().previousForReplay(time);
    if (target)
        jumpToCue(*target);
    return target;
}

void Transport::seek(Duration target)
{
    stopAt_.reset();
    seeking_.restart(followSeek(seeks_.seek(target)));
}

Task<> Transport::followSeek(Future<Result<>> seeking)
{
    if (core_.succeeded(co_await seeking))
        co_return;
    // After a refused seek the stop point no longer applies, and the timeline is read again
    // without the pin.
    stopAt_.reset();
    seeks_.end();
    timeline_.releasePin();
    timeline_.onState();
}

}  // namespace vl
