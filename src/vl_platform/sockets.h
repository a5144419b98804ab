#pragma once

#include <QtGlobal>

namespace vl {

// Acknowledges what a TCP socket has received now, not with the next bytes that it sends.
void acknowledgeAtOnce(qintptr descriptor);

}  // namespace vl
