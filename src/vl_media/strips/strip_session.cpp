/*
 * Runs one loop that asks the planner for a job, has ffmpeg extract it and saves the pack, until
 * no chunk is wanted. Playhead moves, hints and lost chunks change the planner first and then wake
 * the loop, which may have ended. The loop and its callers share `running_`, the job under way, by
 * which they judge whether to interrupt it.
 */
#include "vl_media/strips/strip_session.h"

namespace vl {
namespace {

constexpr int kThreadsDuringPlayback = 2;

StripPlanner::Instant now()
{
    return std::chrono::steady_clock::now();
}

}  // namespace

StripSession::StripSession(ThumbnailStripStore& store, FfmpegThumbnailExtractor extractor,
                           ThumbnailStripMeta meta, StripPlanner planner)
    : store_(store),
      extractor_(std::move(extractor)),
      meta_(std::move(meta)),
      key_(meta_.key()),
      planner_(std::move(planner))
{}

void StripSession::movePlayhead(Duration position)
{
    planner_.movePlayhead(position);
    wake();
}

void StripSession::setPlaybackActive(bool active)
{
    const bool starts = !std::exchange(playbackActive_, active) && active;
    // The first job and an urgent one finish with the threads they have. A restarted chunk begins
    // anew, as it was never marked done.
    if (starts && !firstJob_ && running_ && !running_->urgent)
        working_.restart(work());  // this time with the thread limit
}

void StripSession::hint(Duration position)
{
    if (planner_.hint(position, running_, now())) {
        firstJob_ = false;
        working_.cancel();
    }
    wake();
}

std::optional<ThumbnailTile> StripSession::cachedTileAt(Duration position)
{
    const std::optional<int> chunk = planner_.chunkAt(position);
    const auto pack = chunk ? store_.loadedChunk(key_, *chunk) : std::nullopt;
    return pack ? pack->tileAtSecond(wholeSeconds(position)) : std::nullopt;
}

std::optional<int> StripSession::chunkToRead(Duration position)
{
    const std::optional<int> chunk = planner_.chunkAt(position);
    if (!chunk || store_.loadedChunk(key_, *chunk))
        return std::nullopt;
    // The hint comes before the check below, so a chunk that is not made yet is at least asked
    // for; only a finished one can be read from disk.
    hint(position);
    return planner_.isDone(*chunk) ? chunk : std::nullopt;
}

void StripSession::remake(int chunk)
{
    planner_.markLost(chunk);
    wake();
}

void StripSession::wake()
{
    if (!working_.isRunning())
        working_.spawn(work());
}

Task<> StripSession::work()
{
    // The assignment also empties `running_` when nothing is left, so a later hint finds no job to
    // interrupt.
    while ((running_ = planner_.nextJob(now()))) {
        co_await generate(*running_);
        firstJob_ = false;
    }
}

Task<> StripSession::generate(StripJob job)
{
    const auto pack = co_await extractor_.extractChunk(
        {.path = source(),
         .startSecond = job.startSecond,
         .seconds = job.seconds,
         .height = static_cast<int>(meta_.height),
         .threads = playbackActive_ && !firstJob_ ? kThreadsDuringPlayback : 0});
    if (pack) {
        const Result<> saved = co_await store_.saveChunk(key_, *pack);
        if (saved)
            co_return planner_.markDone(job.startSecond);
        logChunkProblem(job.startSecond, "失败：" + saved.error().cause);
    }
    // Without this mark the planner would offer the same chunk again at once. If the loop ends
    // within the pause, the retry waits for the next call that wakes it.
    planner_.markFailed(job.startSecond, now());
}

}  // namespace vl
