/*
 * Walks the segments by index, opens a run where the clock falls back by a minute or more to near
 * zero, and keeps it only if the content's clock resumes afterwards.
 */
#include "vl_netsource/ads/ad_clock.h"

#include <algorithm>

namespace vl {

std::vector<AdClockRun> findAdClockRuns(std::vector<AdClockRow> rows)
{
    using namespace ad_clock;
    std::ranges::sort(rows, {}, &AdClockRow::index);
    std::vector<AdClockRun> runs;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Duration expected = rows[i - 1].pts + rows[i - 1].duration;
        if (expected - rows[i].pts < kJumpBack || rows[i].pts > kNearZero)
            continue;
        AdClockRun run{rows[i].index, rows[i].index, rows[i].duration};
        while (i + 1 < rows.size() && rows[i + 1].index - 1 == run.last) {
            const AdClockRow& next = rows[i + 1];
            if (abs(next.pts - rows[i].pts - rows[i].duration) > kSlack) {
                // If the content stops at 606 s, two segments of 6 s at 0 s and 6 s, followed by
                // one at 606 s, give a run of 12 s. A run that reaches the last row is not kept,
                // as nothing resumes after it.
                if (abs(next.pts - expected) <= kResumeSlack && run.duration >= kShortest
                    && run.duration <= kLongest) {
                    runs.push_back(run);
                    ++i;
                }
                break;
            }
            if (next.pts > kNearZero || run.duration + next.duration > kLongest)
                break;
            run.last = next.index;
            run.duration += next.duration;
            ++i;
        }
    }
    return runs;
}

}  // namespace vl
