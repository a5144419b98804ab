#include "vl_ocr/film_parts.h"

#include <algorithm>
#include <cstdint>

namespace vl {
namespace {

// A film is cut into as many parts as are read at once wherever each holds two intervals: over a
// busy picture even a film of a quarter of a minute takes the engines longer than it lasts, and in
// fewer parts some lanes would wait. A long one is cut into parts as long as it takes. A part is
// not cut shorter: its engines and its ffmpeg take some time to start, and where a part begins its
// memory of samples is empty, so that the engines read again what one reading might have recalled.
// Which lines the samples beside an edge show faintly is told from the samples on both sides once
// the parts are read.
constexpr int kMostParts = 4;
constexpr int kFewestIntervalsPerPart = 2;

// A line reaches the blanks that many intervals before it, and those read in the interval after
// it and that many more.
constexpr Duration kReachBefore = kIntervalsOfReach * kSampleInterval;
constexpr Duration kReachAfter = (kIntervalsOfReach + 1) * kSampleInterval;

}  // namespace

std::vector<FilmPart> partsOf(Duration duration)
{
    const auto intervals =
        std::max<std::int64_t>(1, (duration + kSampleInterval - 1us) / kSampleInterval);
    const auto count = std::clamp<std::int64_t>(intervals / kFewestIntervalsPerPart, 1, kMostParts);
    std::vector<FilmPart> parts;
    for (std::int64_t index = 0; index < count; ++index) {
        const bool isLast = index + 1 == count;
        parts.push_back({intervals * index / count * kSampleInterval,
                         isLast ? duration : intervals * (index + 1) / count * kSampleInterval,
                         isLast});
    }
    return parts;
}

bool isWithinReachOfALine(Duration start, std::span<const Duration> lineStarts)
{
    return std::ranges::any_of(lineStarts, [&](Duration line) {
        return line > start ? line - start <= kReachBefore : start - line <= kReachAfter;
    });
}

bool mayHoldALineWithinReach(const FilmPart& part, Duration start)
{
    return part.from <= start + kReachBefore && (part.isLast || part.to >= start - kReachAfter);
}

bool hasToldEveryLineWithinReach(Duration start, Duration toldUpTo)
{
    return toldUpTo >= start + kReachBefore;
}

bool isNearAnEdge(const FilmPart& part, Duration start)
{
    return (part.from > Duration{} && start < part.from + kReachAfter)
           || (!part.isLast && start + kReachBefore >= part.to);
}

}  // namespace vl
