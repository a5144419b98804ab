/*
 * Reads the system clock and converts floating-point times to whole microseconds.
 */
#include "vl_core/time.h"

#include <algorithm>
#include <cmath>

namespace vl {

Timestamp currentTime()
{
    return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

Duration fromMicroseconds(double microseconds)
{
    constexpr double kLimit = 0x1p61;
    // Must come before the clamp, which lets NaN through to llround. Infinities need no test, as
    // the clamp bounds them.
    if (std::isnan(microseconds))
        return {};
    return Duration(std::llround(std::clamp(microseconds, -kLimit, kLimit)));
}

Duration fromSeconds(double seconds)
{
    return fromMicroseconds(seconds * 1e6);
}

}  // namespace vl
