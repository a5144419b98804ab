/*
 * Scores a recording by its signal first, then lays the phoneme scores over that result when there
 * are logits. `assess` turns away recordings that are too short, awaits the logits and hands
 * everything to `score` on a worker. When the model fails, the signal's result stands and carries
 * the model's message as a note.
 */
#include "vl_speech_assessment/assessment_provider.h"

#include "vl_async/worker.h"
#include "vl_speech_assessment/assessment_aggregator.h"
#include "vl_speech_assessment/signal_assessment.h"

namespace vl {
namespace {

// A fifth of a second of sound.
constexpr size_t kFewestSamples = kVoiceSampleRate / 5;

AssessmentResult assessWithGop(AssessmentResult result, const PhonemeLogits& logits,
                               const AssessmentLanguagePack& pack)
{
    constexpr size_t kMaxPhonemeItems = 2;
    const auto gops = scorePhonemes(resolveCompetitorIds(pack.confusionGroups, logits.symbols),
                                    logits, ctcForcedAlign(logits));
    const AggregatedGop gop =
        aggregateGop(logits.reference.wordPhonemeCounts, gops, logits.symbols);

    result.method = AssessmentMethod::FullGop;
    result.scores.accuracy = gop.accuracy;
    // `first()` needs a list that is not empty, so `assessSignalOnly` must have left at least one
    // note.
    result.notes.first() = kUncalibratedNote;
    result.gopNote.reset();
    // Without a division into words, the word scores of the signal stage stay.
    if (!gop.wordScores.empty())
        result.wordScores = gop.wordScores;

    // Counted on top of the tips that the signal stage gave: with 3 of them the limit is 5. The
    // phoneme tips are the first mistakes in the order of the sentence, not the worst.
    const size_t maxItems = result.practiceItems.size() + kMaxPhonemeItems;
    for (const PhonemeScore& phoneme : gop.phonemeScores) {
        const bool mistaken = !phoneme.unreliable && !phoneme.closest.isEmpty()
                              && phoneme.closest != phoneme.expected;
        if (mistaken && result.practiceItems.size() < maxItems)
            result.practiceItems.push_back({phoneme.expected, "实际更接近 " + phoneme.closest});
    }
    return result;
}

Result<AssessmentResult> score(const AssessmentRequest& request,
                               const std::optional<Result<PhonemeLogits>>& logits,
                               const AssessmentLanguagePack& pack, bool modelAvailable)
try {
    const SignalFeatures features = analyzeSignal(request.samples);
    if (!features.hasVoice())
        return Err(AssessmentFailure("没有检测到有效人声，建议靠近麦克风重录"));
    std::optional<QString> gopNote;
    // Two layers: the optional is empty when there is no model or it does not apply, while the
    // Result inside holds an error when the model failed. Only the error becomes a note.
    if (logits && !*logits)
        gopNote = logits->error().message;
    AssessmentResult result = assessSignalOnly(request, gopNote, features, pack, modelAvailable);
    if (logits && *logits)
        return assessWithGop(std::move(result), **logits, pack);
    return result;
} catch (const std::exception& error) {
    return Err(AssessmentFailure("评分失败", error.what()));
}

}  // namespace

Task<Result<AssessmentResult>> SignalAssessmentProvider::assess(AssessmentRequest request) const
{
    if (request.samples.size() < kFewestSamples)
        co_return Err(AssessmentFailure("未采集到有效音频，无法评分"));
    std::optional<Result<PhonemeLogits>> logits;
    // The source gets a copy, as the request is still needed for the scoring.
    if (logitsSource_)
        logits = co_await logitsSource_->logitsFor(request);
    // The job owns its recording, logits and pack, so it uses nothing of the provider while it
    // runs on the worker.
    co_return co_await runOnWorker([request = std::move(request), logits = std::move(logits),
                                    pack = pack_, modelAvailable = logitsSource_ != nullptr] {
        return score(request, logits, pack, modelAvailable);
    });
}

}  // namespace vl
