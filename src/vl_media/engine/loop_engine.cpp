/*
 * Keeps the points of the loop in order and turns a position into a jump target, counting a clock
 * slightly before A as A so that one jump does not set off the next.
 */
#include "vl_media/engine/loop_engine.h"

namespace vl {
namespace {

constexpr Duration kLead = 60ms;  // a jump takes a moment, so it starts before B
constexpr Duration kEarlyTolerance = 250ms;

}  // namespace

void LoopEngine::arm(Duration point)
{
    a_ = point;
    b_.reset();
}

void LoopEngine::setPointB(Duration point)
{
    if (a_)
        setRange(*a_, point);
    else
        arm(point);
}

void LoopEngine::setRange(Duration a, Duration b)
{
    a_ = std::min(a, b);
    b_ = std::max(a, b);
}

void LoopEngine::clear()
{
    a_.reset();
    b_.reset();
}

std::optional<Duration> LoopEngine::seekTargetFor(Duration position) const
{
    if (!isActive())
        return std::nullopt;
    // A loop of 120 ms or less gets no lead: with A at 1 s and B at 1.1 s, the jump comes at 1.1
    // s, not at 1.04 s.
    const Duration lead = *b_ - *a_ > 2 * kLead ? kLead : 0s;
    return position >= *b_ - lead || settled(position) < *a_ ? a_ : std::nullopt;
}

Duration LoopEngine::settled(Duration position) const
{
    return isActive() && position >= *a_ - kEarlyTolerance ? std::max(position, *a_) : position;
}

}  // namespace vl
