/*
 * Reduces samples to one peak per short frame and judges the frames by these peaks alone. The
 * onset search compares them with a fixed level, while speech detection derives a threshold from
 * the recording itself and then smooths the result. Formats that `framePeaks` does not know give
 * no peaks, which both callers treat as nothing found.
 */
#include "vl_media/audio/pcm_levels.h"

#include <QtEndian>

#include <cmath>

namespace vl {
namespace {

constexpr Duration kOnsetFrame = 10ms;
constexpr double kSilence = 0.00316;  // -50 dB of full scale

constexpr Duration kSpeechFrame = 20ms;
constexpr double kQuietShare = 0.1;
constexpr double kLoudShare = 0.9;
constexpr double kLeastUnvoicedShare = 0.58;
constexpr double kRiseAboveQuiet = 0.3;
constexpr std::ptrdiff_t kLongestFilledGap = 10;
constexpr std::ptrdiff_t kShortestVoicedRun = 6;

template <class Sample>
std::vector<double> peaksOf(QByteArrayView pcm, qsizetype frameBytes, double fullScale)
{
    std::vector<double> peaks;
    // A last frame that is not full is dropped. The check for zero keeps a format without a frame
    // size from looping forever.
    for (; frameBytes > 0 && pcm.size() >= frameBytes; pcm = pcm.sliced(frameBytes)) {
        double peak = 0;
        for (qsizetype at = 0; at < frameBytes; at += sizeof(Sample))
            peak = std::max(peak, std::abs(double(qFromLittleEndian<Sample>(pcm.data() + at))));
        peaks.push_back(peak / fullScale);
    }
    return peaks;
}

// The largest absolute sample of each whole frame, 1 being full scale.
std::vector<double> framePeaks(QByteArrayView pcm, const WavPcmHeader& format, Duration frame)
{
    // At 16 kHz mono 16-bit, 10 ms are 160 samples or 320 bytes. Dividing before multiplying by
    // the frame size keeps the result a whole number of sample frames.
    const qsizetype frameBytes = format.sampleRate * frame / 1s * format.bytesPerFrame();
    const bool floats = format.audioFormat == WavPcmHeader::kFloatFormat;
    if (format.bitsPerSample == 16 && !floats)
        return peaksOf<qint16>(pcm, frameBytes, 32768);
    if (format.bitsPerSample == 32 && floats)
        return peaksOf<float>(pcm, frameBytes, 1);
    return {};
}

double voiceThreshold(std::vector<double> peaks)
{
    std::ranges::sort(peaks);
    const auto at = [&](double share) {
        // The peak at the nearest rank: with 101 peaks a share of 0.1 is index 10. `peaks` must
        // not be empty.
        return peaks[std::llround(share * double(peaks.size() - 1))];
    };
    const double quiet = at(kQuietShare);
    // The highest of three floors wins. With a quiet level of 0.02 and a loud one of 0.42 the last
    // is 0.02 + 0.4 * 0.3 = 0.14.
    return std::max(
        {kSilence, at(kLeastUnvoicedShare), quiet + (at(kLoudShare) - quiet) * kRiseAboveQuiet});
}

// Inverts each run of `value` for which `unwanted(begin, end)` holds.
template <class Unwanted>
void invertRuns(std::vector<bool>& flags, bool value, Unwanted unwanted)
{
    for (auto end = flags.begin(); end != flags.end();) {
        const auto begin = std::find(end, flags.end(), value);
        end = std::find(begin, flags.end(), !value);
        if (unwanted(begin, end))
            std::fill(begin, end, !value);
    }
}

}  // namespace

Duration audioOnset(QByteArrayView pcm)
{
    const std::vector<double> peaks = framePeaks(pcm, {}, kOnsetFrame);
    // Two neighbouring frames must both be loud, so a single 10 ms click is passed over. If frames
    // 7 and 8 are the first such pair, the onset is 70 ms.
    const auto onset = std::ranges::adjacent_find(
        peaks, [](double first, double second) { return std::min(first, second) >= kSilence; });
    return onset == peaks.end() ? 0s : (onset - peaks.begin()) * kOnsetFrame;
}

SpeechActivity speechActivityFromPcm(QByteArrayView pcm, const WavPcmHeader& format)
{
    const std::vector<double> peaks = framePeaks(pcm, format, kSpeechFrame);
    if (peaks.empty())
        return {};
    const double threshold = voiceThreshold(peaks);
    std::vector<bool> voiced;
    voiced.reserve(peaks.size());
    for (const double peak : peaks)
        voiced.push_back(peak >= threshold);
    // Gaps are filled before short runs are dropped, so that broken speech survives: 4 voiced, 3
    // quiet and 4 voiced frames become one run of 11, where each 4 alone would fall below 6. Quiet
    // at either end of the recording is never filled.
    invertRuns(voiced, false, [&](auto begin, auto end) {
        return begin != voiced.begin() && end != voiced.end() && end - begin <= kLongestFilledGap;
    });
    invertRuns(voiced, true, [](auto begin, auto end) { return end - begin < kShortestVoicedRun; });
    return {std::move(voiced), kSpeechFrame};
}

}  // namespace vl
