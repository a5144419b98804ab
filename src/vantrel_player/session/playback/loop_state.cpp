/*
 * Stores the loop's mode and points, passes the range to the engine and notifies the session, with
 * sentences first fitted to the medium.
 */
#include "vantrel_player/session/playback/loop_state.h"

namespace vl {

void LoopState::enter(LoopMode mode, std::optional<Duration> start)
{
    mode_ = mode;
    start_ = start;
    end_.reset();
    // Drops a notice still pending for the range that is being cleared.
    request_.cancel();
    core_.engine().setLoopRange(std::nullopt);
    core_.notify();
}

void LoopState::loop(LoopMode mode, LoopRange range, std::optional<QString> notice)
{
    mode_ = mode;
    start_ = range.start;
    end_ = range.end;
    request_.restart(announce(core_.engine().setLoopRange(range), std::move(notice)));
    core_.notify();
}

bool LoopState::loopSentence(LoopRange sentence, std::optional<QString> notice)
{
    constexpr Duration kTail = 120ms;
    LoopRange range{std::max(sentence.start, Duration::zero()), sentence.end + kTail};
    // With a duration of 10s, a sentence ending at 9.95s loops to 10s, not 10.07s; one starting at
    // 10s is empty and refused.
    if (const Duration duration = core_.state().duration; duration > 0s)
        range.end = std::min(range.end, duration);
    if (range.start >= range.end)
        return false;
    loop(LoopMode::Sentence, range, std::move(notice));
    return true;
}

Task<> LoopState::announce(Future<Result<>> request, std::optional<QString> notice)
{
    if (core_.succeeded(co_await request) && notice)
        core_.showNotice(*notice);
}

}  // namespace vl
