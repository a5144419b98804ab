#pragma once

#include "vl_speech_assessment/gop_scorer.h"

namespace vl {

struct AggregatedGop {
    double accuracy = 0;
    std::vector<PhonemeScore> phonemeScores;
    std::vector<WordScore> wordScores;  // empty unless every phoneme was placed and one was heard
};

// Rolls the reliable phonemes up into words, and the words into the sentence.
AggregatedGop aggregateGop(const std::vector<int>& wordPhonemeCounts,
                           const std::vector<PhonemeGop>& gops, const QStringList& symbols);

}  // namespace vl
