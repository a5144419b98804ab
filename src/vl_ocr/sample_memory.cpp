#include "vl_ocr/sample_memory.h"

#include <algorithm>

namespace vl {

namespace {

// Whether the ink of one picture shows as brightly in the other, on average, of their brightness:
// a line that rises or fades brightens or dims all its letters at once, while grain and
// compression move a pixel here and there either way. A picture of the line at four fifths of its
// strength may differ from it by too little in each pixel to tell.
bool showsInkAsBrightly(const std::vector<int>& a, const std::vector<int>& b)
{
    constexpr int kInk = 160 * 256;
    constexpr int kLargestShift = 12 * 256;
    std::int64_t shift = 0;
    std::int64_t ink = 0;
    for (std::size_t at = 0; at < a.size(); ++at) {
        if (std::max(a[at], b[at]) >= kInk) {
            shift += b[at] - a[at];
            ++ink;
        }
    }
    return std::abs(shift) <= kLargestShift * ink;
}

}  // namespace

bool isHeldStill(std::span<const BandSample> steps, std::size_t index)
{
    if (steps.size() == 1)
        return true;
    const std::vector<int> brightness = brightnessOf(steps[index].image);
    const auto isLike = [&](const BandSample& step) {
        const std::vector<int> other = brightnessOf(step.image);
        return looksUnchanged(brightness, other) && showsInkAsBrightly(brightness, other);
    };
    return (index > 0 && isLike(steps[index - 1]))
           || (index + 1 < steps.size() && isLike(steps[index + 1]));
}

std::optional<QString> SampleMemory::recall(std::uint64_t hash, const BandSample& sample) const
{
    const auto distance = [&](const Reading& reading) {
        return abs(reading.sample.start - sample.start);
    };
    const Reading* nearest = nullptr;
    for (const Reading& reading : readings_) {
        // The hash alone is too coarse: centred lines of about one length often share it.
        if ((!nearest || distance(reading) < distance(*nearest)) && reading.standsFor
            && reading.hash == hash && looksUnchanged(reading.sample, sample))
            nearest = &reading;
    }
    if (!nearest)
        return {};
    return nearest->text;
}

BandText SampleMemory::remember(std::uint64_t hash, const BandSample& sample, BandText read,
                                bool isStill)
{
    // The samples are read an interval after another, and the closer look stays within one.
    std::erase_if(readings_, [&](const Reading& reading) {
        return reading.sample.start < sample.start - 2 * kSampleInterval;
    });
    const bool isUnsure = read.text.isEmpty() && !read.unsure.isEmpty();
    const auto looksLike = [&](const Reading& reading) {
        return reading.hash == hash && looksUnchanged(reading.sample, sample);
    };
    if (isUnsure && std::ranges::any_of(readings_, [&](const Reading& reading) {
            return reading.isUnsure && looksLike(reading);
        }))
        read.unsure.clear();
    bool standsFor = !isUnsure && isStill;
    for (Reading& reading : readings_) {
        if (!isUnsure && !reading.isUnsure && reading.text == read.text && looksLike(reading)) {
            reading.standsFor = true;
            standsFor = true;
        }
    }
    readings_.push_back({hash, sample, read.text, isUnsure, standsFor});
    return read;
}

}  // namespace vl
