#pragma once

#include "vantrel_player/session/session_core.h"

namespace vl {

class SqlitePlaybackProgressRepository;

// Remembers where the learner is: every few seconds while playing, and at once on a pause.
class ProgressKeeper {
public:
    ProgressKeeper(SessionCore& core, SqlitePlaybackProgressRepository& progress)
        : core_(core), progress_(progress)
    {}

    // Not from the first two seconds, nor from the last three of a medium whose length is known.
    static bool shouldResumeFrom(std::optional<Duration> saved, Duration duration);

    static Task<std::optional<Duration>> resumePosition(SqlitePlaybackProgressRepository& progress,
                                                        MediaRef media);

    void onState(bool wasPlaying);

    // A position of zero is never written, so leaving at the very start keeps the earlier one.
    void saveProgress();

private:
    SessionCore& core_;
    SqlitePlaybackProgressRepository& progress_;
    std::chrono::steady_clock::time_point savedAt_;
    Duration savedPosition_{};
};

}  // namespace vl
