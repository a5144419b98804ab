#pragma once

#include "vantrel_player/library/opened_media.h"
#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_netsource/finder/finder_play_request.h"

namespace vl {

class PlayerSessionController;

// The other sources of a title, in the order to try.
struct AlternativeLines {
    std::vector<FinderLine> lines;
    std::function<Task<Result<OpenedMedia>>(FinderLine)> open;
};

struct SlowStartLimits {
    Duration hint = 8s;
    Duration giveUp = 12s;
};

// Tells the learner about a stream that does not start, and then tries the other lines, taking
// them out of `alternatives`. Answers the first that opens; nothing when the picture came in time
// or no line is left.
Task<std::optional<OpenedMedia>> watchSlowStart(PlayerSessionController* session,
                                                AlternativeLines* alternatives,
                                                SlowStartLimits limits = {});

}  // namespace vl
