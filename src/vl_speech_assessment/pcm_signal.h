#pragma once

#include "vl_core/time.h"
#include "vl_core/voice_samples.h"

namespace vl {

// What can be measured of a recording without knowing what it says.
struct SignalFeatures {
    Duration voicedDuration{};
    int pauseCount = 0;  // between voiced stretches
    Duration longestPause{};
    double voicedRatio = 0;
    double clipRatio = 0;
    double pitchSpread = 0;         // the standard deviation of `semitones`
    double energyVariation = 0;     // of the voiced frames
    std::vector<double> semitones;  // the pitch track; 440 Hz is 69

    bool hasVoice() const { return voicedDuration >= 200ms; }
    bool hasPitch() const { return semitones.size() >= 3; }
};

SignalFeatures analyzeSignal(const VoiceSamples& samples);

}  // namespace vl
