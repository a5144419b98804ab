/*
 * Finds the frames in which each expected phoneme was spoken, by a Viterbi search over CTC labels.
 * `ctcForcedAlign` sets blanks around the phonemes, so that odd states are phonemes and even ones
 * blanks. `likeliestStates` gives each frame a state, and each run of one odd state becomes a
 * segment.
 */
#include "vl_speech_assessment/ctc_alignment.h"

namespace vl {
namespace {

// The Viterbi search: for each frame, its index into `labels`.
std::vector<int> likeliestStates(const PhonemeLogits& logits, const std::vector<int>& labels)
{
    // Loses to any path that can be reached, yet is finite, so log probabilities can still be
    // added to it.
    constexpr double kImpossible = -1e30;
    const int states = int(labels.size());
    std::vector<double> scores(states, kImpossible);
    // A path starts on the leading blank or the first phoneme. Both exist, because the caller
    // returns early without phonemes.
    scores[0] = logits.logProb(0, labels[0]);
    scores[1] = logits.logProb(0, labels[1]);

    // How many states the best path advanced to reach a state in a frame.
    std::vector advances(logits.frames(), std::vector<std::uint8_t>(states));
    for (int frame = 1; frame < logits.frames(); ++frame) {
        // Downwards, so that the states below still hold the previous frame's scores.
        for (int state = states - 1; state >= 0; --state) {
            int from = state;
            if (state > 0 && scores[state - 1] > scores[from])
                from = state - 1;
            // The blank between two phonemes may be skipped only if they differ; two equal ones
            // without it would read as a single one.
            const bool maySkipBlank = state > 1 && labels[state] != PhonemeLogits::kBlankId
                                      && labels[state] != labels[state - 2];
            if (maySkipBlank && scores[state - 2] > scores[from])
                from = state - 2;
            scores[state] = scores[from] + logits.logProb(frame, labels[state]);
            advances[frame][state] = std::uint8_t(state - from);
        }
    }

    std::vector<int> path(logits.frames());
    // A path ends on the last phoneme or the blank after it. From there the stored advances lead
    // back to frame 0, whose advances are all 0.
    int state = scores[states - 2] > scores[states - 1] ? states - 2 : states - 1;
    for (int frame = logits.frames() - 1; frame >= 0; --frame) {
        path[frame] = state;
        state -= advances[frame][state];
    }
    return path;
}

}  // namespace

std::vector<AlignmentSegment> ctcForcedAlign(const PhonemeLogits& logits)
{
    if (logits.reference.isEmpty() || logits.frames() == 0)
        return {};
    std::vector labels{PhonemeLogits::kBlankId};
    // Phonemes 5 and 9 become 0 5 0 9 0.
    for (const int id : logits.reference.phonemeIds)
        labels.insert(labels.end(), {id, PhonemeLogits::kBlankId});

    const std::vector<int> path = likeliestStates(logits, labels);
    std::vector<AlignmentSegment> segments;
    for (int frame = 0; frame < logits.frames(); ++frame) {
        const int state = path[frame];
        if (state % 2 == 0)
            continue;
        // Halving the state gives the phoneme's place in the sentence: states 1 and 3 are phonemes
        // 0 and 1. States are compared, not labels, so a repeated phoneme gets a segment of its
        // own.
        if (frame == 0 || path[frame - 1] != state)
            segments.push_back({state / 2, labels[state], frame, frame});
        segments.back().endFrame = frame;
    }
    return segments;
}

}  // namespace vl
