#pragma once

#include "vl_core/time.h"

#include <QString>

#include <optional>

namespace vl {

// "01:02:03.004", with a leading "-" for a negative time. Microseconds are cut off.
QString formatSubtitleClock(Duration time);

// What the learner typed: "3723", "62:03.004" or "1:02:03,004". Absent for anything else, a sign
// included.
std::optional<Duration> parseSubtitleClock(const QString& text);

struct ClockFields {
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    Duration fraction{};
};

// The sum of the fields. Absent when it is too large to calculate with.
std::optional<Duration> clockTime(const ClockFields& fields);

// The first three digits after a decimal mark: "5" is 500 ms. Zero when they are not digits.
Duration clockFraction(QStringView digits);

}  // namespace vl
