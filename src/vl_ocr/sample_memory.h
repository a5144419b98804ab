#pragma once

#include "vl_ocr/band_sampler.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vl {

// The texts of the samples read lately. The same picture says the same, but over a still one the
// engine may lose a line in one of two nearly equal pictures. So a sample that looks like some of
// them takes the text of the nearest in time, before or after it, and the engine is spared.
class SampleMemory {
public:
    // `hash` is a coarse summary of the picture, which equal pictures share.
    std::optional<QString> recall(std::uint64_t hash, const BandSample& sample) const;

    // Forgets what lies too far behind `sample` to be looked at again.
    void remember(std::uint64_t hash, const BandSample& sample, const QString& text);

private:
    struct Reading {
        std::uint64_t hash;
        BandSample sample;
        QString text;
    };

    std::vector<Reading> readings_;
};

}  // namespace vl
