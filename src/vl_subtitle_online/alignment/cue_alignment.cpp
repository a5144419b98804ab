/*
 * Finds the offset and scale that lay subtitle cues over a medium, judged by windows of detected
 * speech or by another track's cues. Both entry points end in align(), which first gathers the
 * windows into one Evidence, since the correlator and the length of the cue signals depend on its
 * size. Each scale then gets a rough fit, weak ones are dropped, and the rest are refined against
 * the onsets. The outcome is one fit or an inconclusive failure.
 */
#include "vl_subtitle_online/alignment/cue_alignment.h"

#include "vl_subtitle_online/alignment/cross_correlator.h"

#include <numeric>

// The cues and the evidence are both on/off signals. Correlating them finds the shift roughly for
// each stretch; roughly, because a cue lingers after its speech has ended. Beginnings do agree, so
// they settle the exact shift, and the choice between stretches that are nearly the same.

namespace vl {
namespace {

constexpr Duration kFrame = 20ms;
constexpr int kMaxWindows = 3;
constexpr double kCreditsShare = 0.06;
constexpr Duration kLongestMedium = 8h;

constexpr int kMaxLag = 2min / kFrame;
constexpr int kTrendReach = 2s / kFrame;
constexpr int kPeakReach = 2s / kFrame;
constexpr int kRefineReach = 800ms / kFrame;
constexpr int kOnsetReach = 160ms / kFrame;

constexpr double kLeastConfidence = 0.4;
constexpr int kFewestAnchors = 6;
constexpr double kContenderShare = 0.7;     // of the highest peak
constexpr double kUnstretchedBonus = 1.05;  // a stretch must earn its place

constexpr double kNtsc = 24000.0 / 1001;
constexpr std::array kScales{1.0,       24 / kNtsc, kNtsc / 24, 25.0 / 24,
                             24.0 / 25, 25 / kNtsc, kNtsc / 25};

// Scales before it rounds: 10 s at 25/24 is 10.417 s, so frame 521. Times below zero land on frame
// 0, and the upper limit keeps an absurd time stamp from demanding enormous signals.
int frameAt(Duration time, double scale = 1)
{
    const double seconds = std::clamp(toSeconds(time) * scale, 0.0, toSeconds(kLongestMedium));
    return static_cast<int>(std::lround(seconds / toSeconds(kFrame)));
}

// By frame of the medium; zero where nobody listened.
struct Evidence {
    std::vector<float> speech;  // above zero where there is more speech than around it
    std::vector<float> onsets;  // 1 where speech begins, and falling to 0 on both sides

    void add(const SpeechWindow& window)
    {
        const std::vector<bool>& voiced = window.activity.voiced;
        const int first = frameAt(window.start);
        const int count = static_cast<int>(voiced.size());
        // Only ever grows, so windows may come in any order, and gaps between them stay zero.
        speech.resize(std::max<std::size_t>(speech.size(), first + count));
        onsets.resize(speech.size());
        // Element k counts the voiced frames before frame k, so the sum over a span is one
        // subtraction. The int 0 given to the scan makes it add up ints, not bools.
        std::vector<int> voicedBefore(count + 1);
        std::inclusive_scan(voiced.begin(), voiced.end(), voicedBefore.begin() + 1, std::plus(), 0);
        for (int i = 0; i < count; ++i) {
            // Without the trend, talkative scenes would match each other whatever is said.
            const int from = std::max(i - kTrendReach, 0);
            const int to = std::min(i + kTrendReach, count);
            const float trend = float(voicedBefore[to] - voicedBefore[from]) / float(to - from);
            // With 50 of the 200 frames around it voiced, a voiced frame gets 0.75 and a silent
            // one -0.25, so cues shown over silence count against a shift.
            speech[first + i] = float(voiced[i]) - trend;
            if (i > 0 && voiced[i] && !voiced[i - 1])
                markOnset(first + i);
        }
    }

    void markOnset(int frame)
    {
        const int end = std::min<int>(frame + kOnsetReach, std::ssize(onsets));
        for (int i = std::max(frame - kOnsetReach, 0); i < end; ++i)
            onsets[i] = std::max(onsets[i], 1 - float(std::abs(i - frame)) / kOnsetReach);
    }

    float onsetAt(int frame) const
    {
        return frame >= 0 && frame < std::ssize(onsets) ? onsets[frame] : 0;
    }
};

// The best shift under one stretch.
struct Fit {
    double scale = 1;
    int lag = 0;
    double peak = 0;
    double confidence = 0;
    double agreement = 0;  // of the cues' beginnings with the onsets
    int anchors = 0;
};

// `filled` only moves forward, so overlapping cues at frames 100–200 and 150–250 give one run from
// 100 to 249. This counts on cues sorted by their start.
std::vector<float> signalOf(std::span<const Cue> cues, double scale, int length)
{
    std::vector<float> signal(length);
    int filled = 0;
    for (const Cue& cue : cues) {
        const int end = std::min(frameAt(cue.end, scale), length);
        for (filled = std::max(filled, frameAt(cue.start, scale)); filled < end; ++filled)
            signal[filled] = 1;
    }
    return signal;
}

Fit roughFit(const std::vector<float>& sums, double scale)
{
    const auto best = static_cast<int>(std::ranges::max_element(sums) - sums.begin());
    // Sums within 2 s of the best belong to the same peak and are no rivals. A peak of 200 with 80
    // as the highest elsewhere gives a confidence of 0.6.
    float runnerUp = 0;
    for (int i = 0; i < std::ssize(sums); ++i) {
        if (std::abs(i - best) > kPeakReach)
            runnerUp = std::max(runnerUp, sums[i]);
    }
    return {.scale = scale,
            .lag = best - kMaxLag,
            .peak = sums[best],
            .confidence = sums[best] > 0 ? 1 - runnerUp / sums[best] : 0};
}

Fit refined(const Fit& rough, std::span<const Cue> cues, const Evidence& evidence)
{
    // Starts with no agreement and no anchors, so when no cue begins near an onset the rough fit
    // comes back with 0 anchors, which align() refuses.
    Fit best = rough;
    for (int lag = rough.lag - kRefineReach; lag <= rough.lag + kRefineReach; ++lag) {
        Fit fit = rough;
        fit.lag = lag;
        for (const Cue& cue : cues) {
            const float nearness = evidence.onsetAt(frameAt(cue.start, fit.scale) + lag);
            fit.agreement += nearness * (fit.scale == 1 ? kUnstretchedBonus : 1);
            fit.anchors += nearness > 0;
        }
        if (fit.agreement > best.agreement)
            best = fit;
    }
    return best;
}

Result<SubtitleAlignment> align(std::span<const Cue> cues, std::span<const SpeechWindow> windows,
                                SubtitleAlignmentMethod method)
{
    Evidence evidence;
    for (const SpeechWindow& window : windows)
        evidence.add(window);
    CrossCorrelator correlator(evidence.speech, kMaxLag);
    // A cue beyond this length could not reach the evidence even at the largest shift back, and
    // the correlator takes no longer signal.
    const int length = static_cast<int>(evidence.speech.size()) + kMaxLag;
    std::vector<Fit> fits;
    fits.reserve(std::size(kScales));
    for (const double scale : kScales)
        fits.push_back(roughFit(correlator.correlate(signalOf(cues, scale, length)), scale));

    const Fit highest = std::ranges::max(fits, {}, &Fit::peak);
    // Scales such as 1 and 1.001 can peak almost equally, so height only sorts out the weak: a
    // highest peak of 200 lets 150 stay and drops 130.
    std::erase_if(fits, [&](const Fit& fit) { return fit.peak < kContenderShare * highest.peak; });
    Fit best;
    for (const Fit& fit : fits)
        best = std::ranges::max(best, refined(fit, cues, evidence), {}, &Fit::agreement);
    if (best.confidence < kLeastConfidence || best.anchors < kFewestAnchors)
        return Err(inconclusiveAlignment("判断不出字幕的时间差，可手动微调偏移"));
    // A cue's time is scaled first and then moved by the offset; a lag of -50 frames is an offset
    // of -1 s.
    return SubtitleAlignment{best.lag * kFrame, best.scale, best.confidence, method, best.anchors};
}

}  // namespace

std::vector<Duration> speechWindowStarts(Duration mediumLength, Duration windowLength)
{
    const Duration lastStart =
        fromSeconds(toSeconds(mediumLength) * (1 - kCreditsShare)) - windowLength;
    // A 100-minute medium with 5-minute windows gives starts at 0, about 44.5 and about 89
    // minutes. In a short medium the window length is the larger step, and fewer windows fit.
    const Duration step = std::max(windowLength, lastStart / (kMaxWindows - 1));
    std::vector<Duration> starts{0s};
    for (int i = 1; i < kMaxWindows && i * step < lastStart + windowLength; ++i)
        starts.push_back(floor<std::chrono::seconds>(i * step));
    return starts;
}

Result<SubtitleAlignment> alignToSpeech(std::span<const Cue> cues,
                                        std::span<const SpeechWindow> speech)
{
    return align(cues, speech, SubtitleAlignmentMethod::SpeechActivity);
}

Result<SubtitleAlignment> alignToTrack(std::span<const Cue> cues, const SubtitleTrack& reference,
                                       std::span<const Cue> referenceCues)
{
    SpeechWindow shown;
    std::vector<bool>& voiced = shown.activity.voiced;
    // If one cue fills frames 100 to 199 and the next begins at 180, the signal is cut to 179
    // frames, frame 179 turns silent and speech resumes at 180. Cues must come in order of start,
    // since each cuts off what lies after its own.
    for (const Cue& cue : referenceCues) {
        const int start = frameAt(reference.project(cue.start));
        // Cut where the next begins, and a frame more, so that every cue makes an onset.
        voiced.resize(std::max(start - 1, 0));
        voiced.resize(start, false);
        voiced.resize(std::max(start, frameAt(reference.project(cue.end))), true);
    }
    return align(cues, {&shown, 1}, SubtitleAlignmentMethod::ReferenceTrack);
}

}  // namespace vl
