#include "vl_ocr/film_parts.h"

#include <algorithm>
#include <cstdint>

namespace vl {
namespace {

// A part shorter than a few seconds is not worth the loading of its engines and the start of its
// ffmpeg: a film long enough for two parts of twelve seconds is cut into those, and only a shorter
// one, which would else be read on one thread, into parts as short as five seconds, for over a
// busy picture its reading would take longer than it lasts.
constexpr int kMostParts = 4;
constexpr int kFewestIntervalsPerPart = 10;
constexpr int kFewestIntervalsPerPartOfAShortFilm = 4;

// A line reaches the blanks that many intervals before it, and those read in the interval after
// it and that many more.
constexpr Duration kReachBefore = kIntervalsOfReach * kSampleInterval;
constexpr Duration kReachAfter = (kIntervalsOfReach + 1) * kSampleInterval;

}  // namespace

std::vector<FilmPart> partsOf(Duration duration)
{
    const auto intervals =
        std::max<std::int64_t>(1, (duration + kSampleInterval - 1us) / kSampleInterval);
    const std::int64_t fewest = intervals >= 2 * kFewestIntervalsPerPart
                                    ? kFewestIntervalsPerPart
                                    : kFewestIntervalsPerPartOfAShortFilm;
    const auto count = std::clamp<std::int64_t>(intervals / fewest, 1, kMostParts);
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

bool isNearAnEdge(const FilmPart& part, Duration start)
{
    return (part.from > Duration{} && start < part.from + kReachAfter)
           || (!part.isLast && start + kReachBefore >= part.to);
}

}  // namespace vl
