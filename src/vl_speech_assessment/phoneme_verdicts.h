#pragma once

#include "vl_speech_assessment/assessment_models.h"

// Which words of the reference were said at all. Phonemes are written with a blank between them.

namespace vl {

enum class WordPhonemeVerdict { Hit, Partial, Miss, Unassessed };

struct WordPhonemeVerdictResult {
    QString word;
    int expectedCount = 0;  // 0 for a word that is not judged
    int matchedCount = 0;
    QString heardText;  // the phonemes heard in its place

    WordPhonemeVerdict verdict() const;
};

struct PhonemeVerdicts {
    std::vector<WordPhonemeVerdictResult> words;
    int extraCount = 0;  // phonemes heard outside the reference
    QString extraText;
    QString heardText;

    int hitCount() const;
    int judgedCount() const;
    bool hasAnyVerdict() const { return judgedCount() > 0; }
    double hitRate() const { return hasAnyVerdict() ? double(hitCount()) / judgedCount() : 0; }
};

// The likeliest class of each frame, without repeats and blanks.
std::vector<int> greedyPhoneDecode(const PhonemeLogits& logits);

// `expected` is the look-up of `words`.
PhonemeVerdicts buildPhonemeVerdicts(const LexiconLookup& expected,
                                     const std::vector<int>& heardIds, const QStringList& symbols,
                                     const QStringList& words);

}  // namespace vl
