#pragma once

#include <QString>

namespace vl {

// A line for the debug log, which QT_LOGGING_RULES="vl.debug=true" shows. It starts with the tag
// of its area, such as "[subtitle]", and never holds a secret. Callable from any thread.
void debugLog(const QString& line);

}  // namespace vl
