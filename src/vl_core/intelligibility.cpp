/*
 * Scores a spoken text against the expected one by the units they share.
 */
#include "vl_core/intelligibility.h"

#include "vl_core/shadowing_diff.h"

#include <cmath>

namespace vl {

Intelligibility scoreIntelligibility(const QString& expected, const QString& spoken)
{
    constexpr double kPrecisionWeight = 0.3;
    constexpr double kBaseWeight = 0.7;
    const ShadowingDiff diff = compareShadowing(expected, spoken);
    const int spokenCount = static_cast<int>(comparableUnits(spoken).size());
    // Either count would be a divisor below, so the score stays 0.
    if (diff.expectedCount == 0 || spokenCount == 0)
        return {.expectedCount = diff.expectedCount};

    const double matched = diff.matchedCount;
    // The share of expected units that matched, scaled by 0.7 to 1.0 for precision. With 8 of 10
    // matched among 16 spoken, that is 80 * (0.5 * 0.3 + 0.7) = 68.
    const double percent = (matched / diff.expectedCount * 100)
                           * (matched / spokenCount * kPrecisionWeight + kBaseWeight);
    return {.percent = static_cast<int>(std::lround(percent)),
            .expectedCount = diff.expectedCount,
            .spokenCount = spokenCount};
}

}  // namespace vl
