#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"

namespace vl {

// Waits on a loopback port for the browser to come back from a login, shows it a result page and
// answers the authorisation code, or fails on a callback without one. A callback with another
// `state` is not ours: it is answered 400 and the wait goes on. Cancelling the task frees the port.
Task<Result<QString>> catchAuthorizationCode(quint16 port, QString state);

// The address that the browser is sent back to.
QString loginCallbackUri(quint16 port);

}  // namespace vl
