#include "vl_ocr/sample_memory.h"

#include <algorithm>

namespace vl {

std::optional<QString> SampleMemory::recall(std::uint64_t hash, const BandSample& sample) const
{
    const auto distance = [&](const Reading& reading) {
        return abs(reading.sample.start - sample.start);
    };
    const Reading* nearest = nullptr;
    for (const Reading& reading : readings_) {
        // The hash alone is too coarse: centred lines of about one length often share it.
        if ((!nearest || distance(reading) < distance(*nearest)) && !reading.isUnsure
            && reading.hash == hash && looksUnchanged(reading.sample, sample))
            nearest = &reading;
    }
    if (!nearest)
        return {};
    return nearest->text;
}

BandText SampleMemory::remember(std::uint64_t hash, const BandSample& sample, BandText read)
{
    // The samples are read an interval after another, and the closer look stays within one.
    std::erase_if(readings_, [&](const Reading& reading) {
        return reading.sample.start < sample.start - 2 * kSampleInterval;
    });
    const bool isUnsure = read.text.isEmpty() && !read.unsure.isEmpty();
    if (isUnsure && std::ranges::any_of(readings_, [&](const Reading& reading) {
            return reading.isUnsure && reading.hash == hash
                   && looksUnchanged(reading.sample, sample);
        }))
        read.unsure.clear();
    readings_.push_back({hash, sample, read.text, isUnsure});
    return read;
}

}  // namespace vl
