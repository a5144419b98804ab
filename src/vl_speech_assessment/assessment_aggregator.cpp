/*
 * Averages phoneme scores into words and a sentence, leaving out those marked unreliable.
 * `aggregateGop` first takes the accuracy from the phonemes alone, and replaces it with the mean
 * of the words once the phonemes can be divided among them.
 */
#include "vl_speech_assessment/assessment_aggregator.h"

#include "vl_speech_assessment/statistics.h"

namespace vl {
namespace {

std::vector<double> reliableScores(std::span<const PhonemeGop> gops)
{
    std::vector<double> scores;
    for (const PhonemeGop& gop : gops) {
        if (!gop.unreliable)
            scores.push_back(gop.score);
    }
    return scores;
}

WordScore scoreWord(std::span<const PhonemeGop> gops)
{
    const std::vector<double> scores = reliableScores(gops);
    // A word without a reliable phoneme, or without any, has no score, which differs from a score
    // of 0.
    if (scores.empty())
        return {};
    // The weakest phoneme counts once more beside the mean, so one bad sound in a long word still
    // shows.
    return {mean(scores) * GopCalibration::kWordMeanWeight
            + std::ranges::min(scores) * GopCalibration::kWordMinWeight};
}

}  // namespace

AggregatedGop aggregateGop(const std::vector<int>& wordPhonemeCounts,
                           const std::vector<PhonemeGop>& gops, const QStringList& symbols)
{
    const std::vector<double> reliable = reliableScores(gops);
    AggregatedGop result{.accuracy = mean(reliable)};
    for (const PhonemeGop& gop : gops)
        result.phonemeScores.push_back({symbols.value(gop.phonemeId), symbols.value(gop.dominantId),
                                        gop.score, gop.unreliable});
    // The counts must add up to the phonemes, or the cuts below would run past the end.
    if (reliable.empty()
        || std::reduce(wordPhonemeCounts.begin(), wordPhonemeCounts.end()) != std::ssize(gops))
        return result;

    std::vector<double> scoredWords;
    std::span rest(gops);
    // Counts of 2, 0 and 3 cut five phonemes into the first two, none and the last three. The
    // middle word keeps its place in `wordScores` but stays out of the mean.
    for (const int count : wordPhonemeCounts) {
        const WordScore& word = result.wordScores.emplace_back(scoreWord(rest.first(count)));
        rest = rest.subspan(count);
        if (word.score)
            scoredWords.push_back(*word.score);
    }
    result.accuracy = mean(scoredWords);
    return result;
}

}  // namespace vl
