#pragma once

#include "vl_async/task.h"
#include "vl_core/entities/word_card.h"

class QWidget;

namespace vl {

class AppServices;

// Plays the medium of a card's context from the context's start, in a new player over `page`, and
// ends when that is closed. A medium that is no longer known is told in a snack.
Task<> playContext(AppServices* services, QWidget* page, CardContext context,
                   bool transparentLoading);

}  // namespace vl
