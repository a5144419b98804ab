#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace vl {

using namespace std::chrono_literals;

// A length of time, or a position on a medium's or a track's time line.
using Duration = std::chrono::microseconds;

// A point in calendar time.
using Timestamp = std::chrono::sys_time<Duration>;

// Where a class takes the time from, so that a test can set it. Usually `currentTime`.
using Clock = std::function<Timestamp()>;

Timestamp currentTime();

// The nearest duration, halves away from zero. Values that no medium has are clamped, far enough
// inside the type's range that adding two of them cannot overflow; NaN is zero.
Duration fromMicroseconds(double microseconds);
Duration fromSeconds(double seconds);

constexpr double toSeconds(Duration time)
{
    return std::chrono::duration<double>(time).count();
}

// Whole units, cut towards zero.
constexpr std::int64_t wholeMilliseconds(Duration time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

constexpr std::int64_t wholeSeconds(Duration time)
{
    return std::chrono::duration_cast<std::chrono::seconds>(time).count();
}

}  // namespace vl
