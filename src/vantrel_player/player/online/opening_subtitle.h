#pragma once

#include "vl_async/task.h"
#include "vl_netsource/finder/finder_play_request.h"

namespace vl {

class PlayerSessionController;

// The candidate that serves the learner's two languages best, with a label; none that serves
// neither.
std::optional<SubtitleCandidate>
pickOpeningSubtitle(const std::vector<SubtitleCandidate>& candidates,
                    const QString& learningLanguage, const QString& userLanguage);

// Loads the container's own subtitle, then the best of those that the medium's page offered,
// unless the learner has something better already.
Task<> loadOpeningSubtitles(PlayerSessionController* session,
                            std::vector<SubtitleCandidate> candidates);

}  // namespace vl
