#pragma once

#include <QString>

namespace vl {

struct Intelligibility {
    int percent = 0;
    int expectedCount = 0;
    int spokenCount = 0;  // 0 when either text has no unit
};

// How much of `expected` was understood. Extra spoken units cost at most 30 %.
Intelligibility scoreIntelligibility(const QString& expected, const QString& spoken);

}  // namespace vl
