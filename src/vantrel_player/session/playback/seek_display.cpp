/*
 * Shows a seek's target until the engine's position comes close to it or 5s pass, then shows the
 * engine's position again.
 */
#include "vantrel_player/session/playback/seek_display.h"

namespace vl {
namespace {

constexpr auto kLongestDisplay = 5s;
constexpr Duration kBackwardTolerance = 48ms;
constexpr Duration kForwardTolerance = 16ms;

}  // namespace

SeekDisplay::SeekDisplay(SessionCore& core) : core_(core)
{
    safety_.setSingleShot(true);
    safety_.callOnTimeout(this, &SeekDisplay::end);
}

Future<Result<>> SeekDisplay::seek(Duration target)
{
    begin(target);
    // begin() alone does not emit this, so listeners can tell a seek from a start.
    emit sought();
    return core_.engine().seek(target);
}

void SeekDisplay::begin(Duration target)
{
    seekTarget_ = target;
    backward_ = target < core_.state().position;
    safety_.start(kLongestDisplay);
    emit positionChanged(target);
}

void SeekDisplay::end()
{
    seekTarget_.reset();
    safety_.stop();
    emit positionChanged(displayPosition());
}

void SeekDisplay::onState()
{
    const Duration position = core_.state().position;
    // For a target of 10s, a backward seek ends at 10.048s or below and a forward one from 9.984s.
    // Without a target, end() simply passes on the current position.
    if (!seekTarget_
        || (backward_ ? position <= *seekTarget_ + kBackwardTolerance
                      : position >= *seekTarget_ - kForwardTolerance))
        end();
}

}  // namespace vl
