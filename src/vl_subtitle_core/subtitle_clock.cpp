/*
 * Converts between times and clock text. Parsing checks the shape and the field ranges, then
 * leaves the sum and its size limit to clockTime.
 */
#include "vl_subtitle_core/subtitle_clock.h"

#include <QRegularExpression>

#include <cmath>

namespace vl {
namespace {

constexpr int kFractionDigits = 3;

// Three thousand years: sums and differences of such times still fit a Duration.
constexpr double kMostSeconds = 1e11;

}  // namespace

QString formatSubtitleClock(Duration time)
{
    const long long milliseconds = std::abs(wholeMilliseconds(time));
    // Hours are not wrapped and may take more than two digits. 3,723,004 ms gives 1 hour, 62 % 60
    // = 2 minutes, 3723 % 60 = 3 seconds and 4 ms.
    return QString::asprintf("%s%02lld:%02lld:%02lld.%03lld", time < 0us ? "-" : "",
                             milliseconds / 3'600'000, milliseconds / 60'000 % 60,
                             milliseconds / 1000 % 60, milliseconds % 1000);
}

std::optional<Duration> parseSubtitleClock(const QString& text)
{
    static const QRegularExpression kClock(
        R"(\A(?:(?:(\d++):)?(\d++):)?(\d++)(?:[.,](\d{1,3}))?\z)");

    const QRegularExpressionMatch match = kClock.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    std::int64_t numbers[3] = {};
    for (int field = 0; field < 3; ++field) {
        if (!match.hasCaptured(field + 1))
            continue;
        bool ok = false;
        numbers[field] = match.capturedView(field + 1).toLongLong(&ok);
        // The group numbered `field` is the next larger unit. Below one, a number must be under
        // 60: "62:03" passes, "1:62:03" does not.
        const bool followsLargerUnit = field > 0 && match.hasCaptured(field);
        // `ok` is false when the digits overflow 64 bits.
        if (!ok || (followsLargerUnit && numbers[field] >= 60))
            return std::nullopt;
    }
    return clockTime({.hours = numbers[0],
                      .minutes = numbers[1],
                      .seconds = numbers[2],
                      .fraction = clockFraction(match.capturedView(4))});
}

std::optional<Duration> clockTime(const ClockFields& fields)
{
    const auto size = [](std::int64_t number) { return std::abs(static_cast<double>(number)); };
    // Summed as doubles, because the integer products could overflow before the limit is checked.
    if (size(fields.hours) * 3600 + size(fields.minutes) * 60 + size(fields.seconds) > kMostSeconds)
        return std::nullopt;
    return std::chrono::hours(fields.hours) + std::chrono::minutes(fields.minutes)
           + std::chrono::seconds(fields.seconds) + fields.fraction;
}

Duration clockFraction(QStringView digits)
{
    int milliseconds = 0;
    for (int place = 0; place < kFractionDigits; ++place) {
        // Missing places count as zeros and digits past the third are not looked at: "5" gives 500
        // and "0429" gives 42.
        const char16_t digit = place < digits.size() ? digits[place].unicode() : u'0';
        if (digit < u'0' || digit > u'9')
            return {};
        milliseconds = milliseconds * 10 + (digit - u'0');
    }
    return std::chrono::milliseconds(milliseconds);
}

}  // namespace vl
