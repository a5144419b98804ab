#pragma once

#include "vantrel_player/session/player_session_controller.h"

namespace vl {

// Calls `show(read())` now, and again whenever the session changes so that `read` answers
// something else, for as long as `context` lives.
template <class Read, class Show>
void followSession(PlayerSessionController& session, QObject* context, Read read, Show show)
{
    show(read());
    QObject::connect(&session, &PlayerSessionController::changed, context,
                     [read, show, shown = read()]() mutable {
                         if (auto now = read(); now != shown) {
                             shown = std::move(now);
                             show(shown);
                         }
                     });
}

}  // namespace vl
