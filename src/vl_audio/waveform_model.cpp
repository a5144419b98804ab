/*
 * Keeps one peak per level and the loudest so far, from which the bars are worked out afresh on
 * each call.
 */
#include "vl_audio/waveform_model.h"

#include <algorithm>
#include <cmath>

namespace vl {

void WaveformModel::addAmplitude(double level)
{
    // std::clamp would let a NaN through, so it counts as full level.
    peaks_.push_back(std::isnan(level) ? 1 : std::clamp(level, 0.0, 1.0));
    loudest_ = std::max(loudest_, peaks_.back());
}

std::vector<double> WaveformModel::normalizedPeaks() const
{
    constexpr double kLowestBar = 0.02;
    std::vector<double> bars = downsample();
    // With a loudest peak of 0.5, a bar of 0.25 becomes 0.51. In silence the ratio is taken as 0,
    // not 0/0.
    for (double& bar : bars)
        bar = std::lerp(kLowestBar, 1.0, loudest_ > 0 ? bar / loudest_ : 0);
    return bars;
}

std::vector<double> WaveformModel::downsample() const
{
    constexpr size_t kMaxBars = 140;
    std::vector<double> bars(std::min(peaks_.size(), kMaxBars));
    for (size_t i = 0; i < peaks_.size(); ++i) {
        // 280 peaks fall two to a bar, and the higher one stays, so a brief loud sound is not
        // averaged away.
        double& bar = bars[i * bars.size() / peaks_.size()];
        bar = std::max(bar, peaks_[i]);
    }
    return bars;
}

}  // namespace vl
