#pragma once

#include <complex>
#include <memory>
#include <span>
#include <vector>

struct kiss_fftr_state;

namespace vl {

// Slides signals along one reference by FFT, at most `maxLag` samples either way.
class CrossCorrelator {
public:
    CrossCorrelator(std::span<const float> reference, int maxLag);

    // Element `maxLag + lag` is the sum of reference[t + lag] × signal[t]. `signal` is at most
    // `maxLag` samples longer than the reference.
    std::vector<float> correlate(std::span<const float> signal);

private:
    using Plan = std::unique_ptr<kiss_fftr_state, void (*)(void*)>;
    using Spectrum = std::vector<std::complex<float>>;

    Spectrum spectrumOf(std::span<const float> signal);

    int maxLag_;
    int size_;
    Plan forward_;
    Plan inverse_;
    Spectrum reference_;
};

}  // namespace vl
