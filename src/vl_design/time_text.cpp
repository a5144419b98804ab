/*
 * Turns durations into display text: a clock reading, and a signed count of seconds for offsets.
 */
#include "vl_design/time_text.h"

namespace vl {

QString formatClock(Duration time, bool withMillis)
{
    const auto padded = [](qint64 value, int digits) {
        return QString::number(value).rightJustified(digits, '0');
    };
    // Clamped first, so no remainder below can be negative.
    time = std::max(time, Duration::zero());
    const qint64 seconds = wholeSeconds(time);
    QString text = padded(seconds / 60 % 60, 2) + ':' + padded(seconds % 60, 2);
    // Hours are not wrapped: 3725 s gives "02:05", then "01:02:05".
    if (time >= 1h)
        text.prepend(padded(seconds / 3600, 2) + ':');
    if (withMillis)
        text += '.' + padded(wholeMilliseconds(time) % 1000, 3);
    return text;
}

QString description(Duration offset)
{
    const double seconds = double(wholeMilliseconds(std::chrono::abs(offset))) / 1000;
    return (offset < 0s ? "−" : "+") + QString::number(seconds, 'f', 2) + 's';
}

}  // namespace vl
