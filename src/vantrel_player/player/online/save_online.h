#pragma once

#include "vantrel_player/library/opened_media.h"
#include "vl_async/task.h"

class QWidget;

namespace vl {

class PlayerSessionController;

// Saves the session's online medium where the learner says, and offers to open the copy. Answers
// the copy when that was wanted. A stream in pieces can be saved only once the cache has all of it.
Task<std::optional<OpenedMedia>> saveToLocal(PlayerSessionController* session, QWidget* page);

}  // namespace vl
