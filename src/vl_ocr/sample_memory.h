#pragma once

#include "vl_ocr/band_sampler.h"
#include "vl_ocr/subtitle_reading.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vl {

// Whether the sample at `index` of steps in a row looks like the step before it or the one after
// it, where there is one, and shows its ink as brightly on average: a line held still, not one
// that rises, fades or gives way to the next within the sample's frames.
bool isHeldStill(std::span<const BandSample> steps, std::size_t index);

// The texts of the samples read lately. The same picture says the same, but over a still one the
// engine may lose a line in one of two nearly equal pictures. So a sample that looks like some of
// them takes the text of the nearest in time, before or after it, and the engine is spared. A
// picture that showed a line only without confidence stands for none: a held line over a still
// picture may be read so in one picture and surely in the next, which differs from it by its grain
// alone. Nor does a picture of a line as it rises or fades, until a lookalike of it is read alike:
// it may read the line without its dimmer letters ("eft" for "left"), or not at all, yet look like
// the line held, or like a picture of its fall, and the pictures like it would all take that.
class SampleMemory {
public:
    // `hash` is a coarse summary of the picture, which equal pictures share.
    std::optional<QString> recall(std::uint64_t hash, const BandSample& sample) const;

    // Forgets what lies too far behind `sample` to be looked at again. Answers what the sample is
    // taken to show: one that looks like a picture that showed a line only without confidence, and
    // shows it so too, adds nothing to it, as lookalikes of a still picture are read alike.
    // `isStill` tells whether the sample is one of a line held still.
    BandText remember(std::uint64_t hash, const BandSample& sample, BandText read,
                      bool isStill = true);

private:
    struct Reading {
        std::uint64_t hash;
        BandSample sample;
        QString text;
        bool isUnsure;   // nothing shown surely, something without confidence
        bool standsFor;  // its lookalikes
    };

    std::vector<Reading> readings_;
};

}  // namespace vl
