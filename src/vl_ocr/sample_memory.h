#pragma once

#include "vl_ocr/band_sampler.h"
#include "vl_ocr/subtitle_reading.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vl {

// The texts of the samples read lately. The same picture says the same, but over a still one the
// engine may lose a line in one of two nearly equal pictures. So a sample that looks like some of
// them takes the text of the nearest in time, before or after it, and the engine is spared. A
// picture that showed a line only without confidence stands for none: a held line over a still
// picture may be read so in one picture and surely in the next, which differs from it by its grain
// alone.
class SampleMemory {
public:
    // `hash` is a coarse summary of the picture, which equal pictures share.
    std::optional<QString> recall(std::uint64_t hash, const BandSample& sample) const;

    // Forgets what lies too far behind `sample` to be looked at again. Answers what the sample is
    // taken to show: one that looks like a picture that showed a line only without confidence, and
    // shows it so too, adds nothing to it, as lookalikes of a still picture are read alike.
    BandText remember(std::uint64_t hash, const BandSample& sample, BandText read);

private:
    struct Reading {
        std::uint64_t hash;
        BandSample sample;
        QString text;
        bool isUnsure;  // nothing shown surely, something without confidence
    };

    std::vector<Reading> readings_;
};

}  // namespace vl
