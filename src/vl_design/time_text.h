#pragma once

#include "vl_core/time.h"

#include <QString>

namespace vl {

// "01:05", from an hour on "01:02:05", and with milliseconds "01:02:05.500". Negative is zero.
QString formatClock(Duration time, bool withMillis = false);

// A signed offset in seconds: "+1.25s", "−0.04s".
QString description(Duration offset);

}  // namespace vl
