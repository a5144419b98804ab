/*
 * Correlates signals with one fixed reference for all lags from -maxLag to maxLag, by way of
 * Fourier transforms. The reference's spectrum is computed once, on construction, and needs the
 * size and the forward plan to be set up first.
 */
#include "vl_subtitle_online/alignment/cross_correlator.h"

#include <kiss_fftr.h>

#include <algorithm>

namespace vl {

// The transform is circular: the padding keeps the two ends from meeting.
CrossCorrelator::CrossCorrelator(std::span<const float> reference, int maxLag)
    : maxLag_(maxLag),
      size_(kiss_fftr_next_fast_size_real(static_cast<int>(reference.size()) + 2 * maxLag + 1)),
      forward_(kiss_fftr_alloc(size_, 0, nullptr, nullptr), std::free),
      inverse_(kiss_fftr_alloc(size_, 1, nullptr, nullptr), std::free),
      reference_(spectrumOf(reference))
{}

// Element i belongs to lag i - maxLag; a peak at a positive lag means that the signal fits the
// reference that many samples later. The division makes up for the unscaled inverse transform.
std::vector<float> CrossCorrelator::correlate(std::span<const float> signal)
{
    Spectrum product = spectrumOf(signal);
    for (std::size_t bin = 0; bin < product.size(); ++bin)
        product[bin] = reference_[bin] * std::conj(product[bin]) / static_cast<float>(size_);
    std::vector<float> sums(size_);
    kiss_fftri(inverse_.get(), reinterpret_cast<const kiss_fft_cpx*>(product.data()), sums.data());
    // The circular result holds negative lags at its end. For a maxLag of 2 this puts them in
    // front: -2, -1, 0, 1, 2.
    std::ranges::rotate(sums, sums.end() - maxLag_);
    sums.resize(2 * maxLag_ + 1);
    return sums;
}

CrossCorrelator::Spectrum CrossCorrelator::spectrumOf(std::span<const float> signal)
{
    std::vector<float> padded(signal.begin(), signal.end());
    padded.resize(size_);
    Spectrum spectrum(size_ / 2 + 1);
    kiss_fftr(forward_.get(), padded.data(), reinterpret_cast<kiss_fft_cpx*>(spectrum.data()));
    return spectrum;
}

}  // namespace vl
