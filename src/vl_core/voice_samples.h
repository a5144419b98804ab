#pragma once

#include <cstdint>
#include <vector>

namespace vl {

// The learner's voice as it is recorded, recognised and scored: mono at kVoiceSampleRate.
using VoiceSamples = std::vector<std::int16_t>;

constexpr int kVoiceSampleRate = 16000;

// From -1 up to 1.
constexpr double scaledSample(std::int16_t sample)
{
    return sample / 32768.0;
}

}  // namespace vl
