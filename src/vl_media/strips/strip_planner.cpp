/*
 * Picks the next chunk of a strip from three things: the playhead, the last hint, and the sets of
 * done and recently failed chunks. Chunks are named by their first second, a multiple of
 * `kChunkSeconds`. The class starts no work itself: the caller takes a job, then must report it
 * done or failed, or the same job comes up again.
 */
#include "vl_media/strips/strip_planner.h"

#include "vl_media/strips/thumbnail_strip_meta.h"

namespace vl {
namespace {

constexpr Duration kRetryPause = 30s;
constexpr Duration kInterruptionPause = 700ms;
constexpr Duration kLongestStrip = 1000h;  // a damaged file may claim any duration

}  // namespace

// The cap comes before the conversion and keeps the length within an int: 1000 hours are 3,600,000
// seconds.
StripPlanner::StripPlanner(Duration duration, std::set<int> done)
    : length_(static_cast<int>(wholeSeconds(std::min(duration, kLongestStrip)))),
      done_(std::move(done))
{}

std::optional<int> StripPlanner::chunkAt(Duration position) const
{
    const std::int64_t second = wholeSeconds(position);
    if (second < 0 || second >= length_)
        return std::nullopt;
    return static_cast<int>(second - second % kChunkSeconds);
}

void StripPlanner::movePlayhead(Duration position)
{
    // A position past the end counts as the last second: in a strip of 150 s, 200 s becomes 149 s
    // and so chunk 120. A negative position or an empty strip gives chunk 0.
    playheadChunk_ = chunkAt(std::min<Duration>(position, (length_ - 1) * 1s)).value_or(0);
}

bool StripPlanner::hint(Duration position, const std::optional<StripJob>& running, Instant now)
{
    movePlayhead(position);
    hintedChunk_ = playheadChunk_;
    if (!running || !isWanted(playheadChunk_, now))
        return false;
    const int distance = std::abs(running->startSecond - playheadChunk_);
    const bool rested = !lastInterruption_ || now - *lastInterruption_ > kInterruptionPause;
    // An ordinary job yields to any other chunk, an urgent one only to a chunk more than one step
    // away: urgent 120 yields to 240 but not to 180.
    if (!rested || distance <= (running->urgent ? kChunkSeconds : 0))
        return false;
    lastInterruption_ = now;
    return true;
}

std::optional<StripJob> StripPlanner::nextJob(Instant now) const
{
    const auto jobAt = [&](int chunk) {
        // The last chunk may be short: with 150 s, the one at 120 gets 30 s.
        return StripJob{chunk, std::min(kChunkSeconds, length_ - chunk), chunk == hintedChunk_};
    };
    if (hintedChunk_ && isWanted(*hintedChunk_, now))
        return jobAt(*hintedChunk_);
    for (const int step : {kChunkSeconds, -kChunkSeconds}) {
        for (int chunk = playheadChunk_; chunk >= 0 && chunk < length_; chunk += step) {
            if (isWanted(chunk, now))
                return jobAt(chunk);
        }
    }
    return std::nullopt;
}

void StripPlanner::markFailed(int chunk, Instant now)
{
    retryAfter_[chunk] = now + kRetryPause;
}

bool StripPlanner::isWanted(int chunk, Instant now) const
{
    const auto retry = retryAfter_.find(chunk);
    return chunk < length_ && !isDone(chunk) && (retry == retryAfter_.end() || now > retry->second);
}

}  // namespace vl
