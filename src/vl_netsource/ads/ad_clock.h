#pragma once

#include "vl_core/time.h"

#include <vector>

namespace vl {

struct AdClockRow {
    int index;
    Duration duration;
    Duration pts;
};

struct AdClockRun {
    int first;
    int last;  // included
    Duration duration;

    bool operator==(const AdClockRun&) const = default;
};

// What tells a spliced advertisement by its clock.
namespace ad_clock {
constexpr Duration kJumpBack = 60s;
constexpr Duration kNearZero = 120s;
constexpr Duration kSlack = 3s;
constexpr Duration kResumeSlack = 4s;
constexpr Duration kShortest = 2s;
constexpr Duration kLongest = 60s;
}  // namespace ad_clock

// The runs of segments whose clock restarts near zero, and after which the content's clock goes on
// where it stopped. Ascending.
std::vector<AdClockRun> findAdClockRuns(std::vector<AdClockRow> rows);

}  // namespace vl
