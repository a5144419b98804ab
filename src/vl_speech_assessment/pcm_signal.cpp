/*
 * Measures loudness, pauses, clipping and pitch from the samples alone. analyzeSignal reduces the
 * recording to one level per 10 ms frame, finds the voiced stretches with a threshold taken from
 * the recording's own noise, and derives durations, pauses and energy variation from them. Pitch
 * takes a separate path: the samples are thinned out and searched for a repeating period, over the
 * whole recording and not just its voiced stretches.
 */
#include "vl_speech_assessment/pcm_signal.h"

#include "vl_speech_assessment/statistics.h"

namespace vl {
namespace {

// kHop and kFrameTime describe the same step, 160 samples in 10 ms, so they must change together
// and with the sample rate.
constexpr int kWindow = 320;
constexpr int kHop = 160;
constexpr Duration kFrameTime = 10ms;
constexpr double kClipLevel = 0.995;

constexpr int kDecimation = 4;
constexpr int kPitchWindow = 256;
constexpr int kPitchHop = 128;
// Lags count decimated samples: at 4000 a second, a lag of 10 is 400 Hz.
constexpr int kShortestLag = 10;  // 400 Hz
constexpr int kLongestLag = 57;   // 70 Hz

// Voiced frames, without `end`.
struct SpeechSegment {
    int start;
    int end;
};

std::vector<double> frameLevels(const VoiceSamples& samples)
{
    const int count = int(samples.size());
    // The division truncates towards zero, so 161 to 319 samples still give one partial frame, and
    // the inner loop has to stop at `count`. With 160 or fewer there is no frame.
    std::vector<double> levels(std::max(0, (count - kWindow) / kHop + 1));
    for (int frame = 0; frame < std::ssize(levels); ++frame) {
        double energy = 0;
        for (int i = frame * kHop; i < std::min(frame * kHop + kWindow, count); ++i)
            energy += scaledSample(samples[i]) * scaledSample(samples[i]);
        levels[frame] = std::sqrt(energy / kWindow);
    }
    return levels;
}

// Well above the noise floor, which is the level of the quietest fifth.
double voicingThreshold(std::vector<double> levels)
{
    // `levels` is taken by value because nth_element reorders it, and it must not be empty.
    const auto floor = levels.begin() + std::ssize(levels) / 5;
    std::ranges::nth_element(levels, floor);
    // A floor of 0.01 gives a threshold of 0.025. The limits keep near silence from counting as
    // voice and a noisy room from hiding it.
    return std::clamp(*floor * 2.5, 0.008, 0.06);
}

// Short gaps are part of the speech around them, and a click is none.
std::vector<SpeechSegment> speechSegments(const std::vector<double>& levels)
{
    constexpr int kShortestPause = 12;
    constexpr int kShortestSpeech = 3;
    const double threshold = voicingThreshold(levels);
    std::vector<SpeechSegment> segments;
    for (int frame = 0; frame < std::ssize(levels); ++frame) {
        if (levels[frame] < threshold)
            continue;
        // `end` is exclusive, so the difference is the number of quiet frames between: 11 are
        // bridged, while 12, or 120 ms, start a new segment.
        if (segments.empty() || frame - segments.back().end >= kShortestPause)
            segments.push_back({frame, frame});
        segments.back().end = frame + 1;
    }
    std::erase_if(segments, [](SpeechSegment s) { return s.end - s.start < kShortestSpeech; });
    return segments;
}

// The lag at which the window that starts `signal` best repeats, if it does so clearly.
std::optional<int> periodOf(std::span<const double> signal)
{
    // Sums the products of two windows that start at `a` and `b`. The signal must hold
    // kPitchWindow + kLongestLag samples, which the loop in f0Semitones ensures.
    const auto product = [&](int a, int b) {
        return std::inner_product(&signal[a], &signal[a + kPitchWindow], &signal[b], 0.0);
    };
    const double energy = product(0, 0);
    if (energy < 1e-6)
        return std::nullopt;
    std::optional<int> period;
    // The correlation is normalised to at most 1, so loudness does not matter. Starting at 0.5
    // rejects weak repeats, and the strict comparison below keeps the shorter lag on a tie.
    double best = 0.5;
    for (int lag = kShortestLag; lag <= kLongestLag; ++lag) {
        const double shifted = product(lag, lag);
        const double correlation = shifted > 0 ? product(0, lag) / std::sqrt(shifted * energy) : 0;
        if (correlation > best) {
            best = correlation;
            period = lag;
        }
    }
    return period;
}

std::vector<double> f0Semitones(const VoiceSamples& samples)
{
    constexpr double kRate = double{kVoiceSampleRate} / kDecimation;
    std::vector<double> signal(samples.size() / kDecimation);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = scaledSample(samples[i * kDecimation]);
    std::vector<double> semitones;
    for (size_t at = 0; at + kPitchWindow + kLongestLag < signal.size(); at += kPitchHop) {
        // A period of 20 samples is 200 Hz, or about 55.4 semitones. Windows without a clear
        // period add nothing, so the track has no time axis.
        if (const auto period = periodOf(std::span(signal).subspan(at)))
            semitones.push_back(12 * std::log2(kRate / *period / 440) + 69);
    }
    return semitones;
}

}  // namespace

SignalFeatures analyzeSignal(const VoiceSamples& samples)
{
    const std::vector<double> levels = frameLevels(samples);
    // Returning here also keeps the ratios below from dividing by zero.
    if (levels.empty())
        return {};

    SignalFeatures features;
    std::vector<double> voiced;
    std::optional<int> previousEnd;
    for (const auto [start, end] : speechSegments(levels)) {
        voiced.insert(voiced.end(), levels.begin() + start, levels.begin() + end);
        // Only gaps between two segments count as pauses, so silence before the first and after
        // the last does not. An end at 30 and a start at 50 make a pause of 200 ms.
        if (previousEnd) {
            ++features.pauseCount;
            features.longestPause =
                std::max(features.longestPause, (start - *previousEnd) * kFrameTime);
        }
        previousEnd = end;
    }
    const auto clipped = std::ranges::count_if(
        samples, [](auto sample) { return std::abs(scaledSample(sample)) >= kClipLevel; });
    features.voicedDuration = std::ssize(voiced) * kFrameTime;
    features.voicedRatio = double(voiced.size()) / double(levels.size());
    features.clipRatio = double(clipped) / double(samples.size());
    features.energyVariation = coefficientOfVariation(voiced);
    features.semitones = f0Semitones(samples);
    features.pitchSpread = standardDeviation(features.semitones);
    return features;
}

}  // namespace vl
