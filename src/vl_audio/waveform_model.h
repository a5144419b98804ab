#pragma once

#include <vector>

namespace vl {

// The levels of one recording, as bars to draw.
class WaveformModel {
public:
    void addAmplitude(double level);

    // At most 140 bars from 0.02 to 1, the loudest being 1.
    std::vector<double> normalizedPeaks() const;

private:
    std::vector<double> downsample() const;

    std::vector<double> peaks_;
    double loudest_ = 0;
};

}  // namespace vl
