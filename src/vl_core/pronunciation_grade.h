#pragma once

#include "vl_core/shadowing_diff.h"

namespace vl {

enum class WordGrade { Correct, Close, Wrong, Missing, Extra };

enum class PronunciationTier { Excellent, Good, Fair, NeedsWork };

struct WordRating {
    QString word;
    WordGrade grade = WordGrade::Correct;
    std::optional<QString> heard;  // for Close and Wrong: what stood in the word's place
    double score = 0;
};

// One shadowing attempt, word by word. Extra words are listed but not rated.
struct PronunciationReport {
    std::vector<WordRating> ratings;

    int ratedCount() const;
    bool hasRating() const { return ratedCount() > 0; }

    // The mean over the rated words, from 0 to 1.
    double score() const;
    int score100() const;
    PronunciationTier tier() const;
};

// One rating for each piece of `diff`.
PronunciationReport gradePronunciation(const ShadowingDiff& diff);

}  // namespace vl
