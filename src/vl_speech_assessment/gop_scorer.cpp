/*
 * Scores how well each aligned phoneme was said, by comparing its log probability with that of its
 * strongest competitor. scorePhonemes passes the segments on one at a time, and scorePhoneme
 * averages logRatio over the usable frames and maps the mean to a score from 0 to 100. Segments do
 * not affect each other, and the results keep their order.
 */
#include "vl_speech_assessment/gop_scorer.h"

#include "vl_speech_assessment/statistics.h"

namespace vl {
namespace {

constexpr int kFirstPhonemeId = PhonemeLogits::kBlankId + 1;

// How much less likely `id` is than the strongest of its competitors: 0 at best.
double logRatio(const CompetitorMap& competitors, const PhonemeLogits& logits, int frame, int id)
{
    // A competitor set from resolveCompetitorIds holds the id itself, so the strongest is at least
    // as likely as `id` and the ratio cannot be positive.
    const auto rivals = competitors.find(id);
    const int strongest = rivals == competitors.end()
                              ? logits.bestClass(frame, id, kFirstPhonemeId)
                              : std::ranges::max(rivals->second, {}, [&](int rival) {
                                    return logits.logProb(frame, rival);
                                });
    return logits.logProb(frame, id) - logits.logProb(frame, strongest);
}

PhonemeGop scorePhoneme(const CompetitorMap& competitors, const PhonemeLogits& logits,
                        const AlignmentSegment& segment)
{
    constexpr double kBlankMargin = 0.5;
    const int id = segment.phonemeId;
    std::vector<int> winners;
    std::vector<double> ratios;
    int clearestFrame = segment.startFrame;
    for (int frame = segment.startFrame; frame <= segment.endFrame; ++frame) {
        winners.push_back(logits.bestClass(frame, id, kFirstPhonemeId));
        // Frames where blank leads the phoneme by more than the margin are left out of the mean.
        if (logits.logProb(frame, PhonemeLogits::kBlankId)
            <= logits.logProb(frame, id) + kBlankMargin)
            ratios.push_back(logRatio(competitors, logits, frame, id));
        if (logits.logProb(frame, id) > logits.logProb(clearestFrame, id))
            clearestFrame = frame;
    }
    // If blank led on every frame, the frame where the phoneme was likeliest is scored alone and
    // the result is marked unreliable.
    const double ratio =
        ratios.empty() ? logRatio(competitors, logits, clearestFrame, id) : mean(ratios);
    // A mean ratio of -2.5 scores -2.5 * 12 + 100 = 70. The segment needs at least one frame,
    // because the dominant id is read from `winners`.
    return {
        .phonemeId = id,
        .dominantId = *std::ranges::max_element(
            winners, {}, [&](int winner) { return std::ranges::count(winners, winner); }),
        .score = std::clamp(ratio * GopCalibration::kScale + GopCalibration::kOffset, 0.0, 100.0),
        .startMs = segment.startFrame * PhonemeLogits::kFrameMs,
        .endMs = (segment.endFrame + 1) * PhonemeLogits::kFrameMs,
        .unreliable = ratios.empty(),
    };
}

}  // namespace

std::vector<PhonemeGop> scorePhonemes(const CompetitorMap& competitors, const PhonemeLogits& logits,
                                      const std::vector<AlignmentSegment>& segments)
{
    std::vector<PhonemeGop> gops;
    gops.reserve(segments.size());
    for (const AlignmentSegment& segment : segments)
        gops.push_back(scorePhoneme(competitors, logits, segment));
    return gops;
}

}  // namespace vl
