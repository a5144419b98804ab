/*
 * Saves the playing position at intervals and on a pause, and decides whether a stored position is
 * worth resuming.
 */
#include "vantrel_player/session/playback/progress_keeper.h"

#include "vl_storage/progress_repository.h"

namespace vl {

using std::chrono::steady_clock;

bool ProgressKeeper::shouldResumeFrom(std::optional<Duration> saved, Duration duration)
{
    // An empty `saved` compares below 2s and so fails. With a duration of 100s, 96s resumes but
    // 97s does not.
    return saved > 2s && (duration <= 0s || saved < duration - 3s);
}

Task<std::optional<Duration>>
ProgressKeeper::resumePosition(SqlitePlaybackProgressRepository& progress, MediaRef media)
{
    const auto saved = (co_await progress.positionFor(media.id)).value_or(std::nullopt);
    co_return shouldResumeFrom(saved, media.duration.value_or(0s)) ? saved : std::nullopt;
}

void ProgressKeeper::onState(bool wasPlaying)
{
    constexpr Duration kSaveInterval = 3s;
    const PlaybackState& state = core_.state();
    const bool due =
        steady_clock::now() - savedAt_ >= kSaveInterval && state.position != savedPosition_;
    // While playing, the interval decides; otherwise only the step from playing to stopped saves.
    if (state.playing ? due : wasPlaying)
        saveProgress();
}

void ProgressKeeper::saveProgress()
{
    savedPosition_ = core_.state().position;
    if (savedPosition_ <= 0s)
        return;
    // Reached only by a real write, so a position of zero does not restart the interval.
    savedAt_ = steady_clock::now();
    core_.watch(progress_.savePosition(core_.mediaId(), savedPosition_));
}

}  // namespace vl
