#pragma once

#include "vl_core/shadowing_diff.h"
#include "vl_core/voice_samples.h"

// What the pronunciation assessment is asked and what it answers. Scores run from 0 to 100.

namespace vl {

struct AssessmentRequest {
    VoiceSamples samples;
    QString referenceText;  // empty without a cue
    QString heardText;
    QString localeHint = "en-US";
    std::optional<ShadowingDiff> diff;  // of the reference and the heard text
};

enum class AssessmentMethod { FullGop, SignalOnly };

struct DimensionScores {
    std::optional<double> accuracy;
    std::optional<double> completeness;
    double fluency = 0;
    std::optional<double> prosody;

    // The weighted mean of those that are present.
    double overall() const;
};

struct PracticeItem {
    QString label;  // a word, a phoneme or a topic
    QString tip;

    bool operator==(const PracticeItem&) const = default;
};

struct WordScore {
    std::optional<double> score;
};

struct PhonemeScore {
    QString expected;
    QString closest;  // what was most often heard in its place
    double score = 0;
    bool unreliable = false;
};

// The first note of a FullGop result.
inline const QString kUncalibratedNote = "准确度未经专家标定，仅供练习参考";

struct AssessmentResult {
    AssessmentMethod method = AssessmentMethod::SignalOnly;
    DimensionScores scores;
    std::vector<WordScore> wordScores;
    std::vector<PracticeItem> practiceItems;
    QStringList notes;               // the first is about the phoneme model
    std::optional<QString> gopNote;  // why a model that is there took no part
};

// The phonemes of a sentence, by their ids in the model's vocabulary.
struct LexiconLookup {
    std::vector<int> phonemeIds;
    std::vector<int> wordPhonemeCounts;  // one for each word; 0 for a skipped or unknown one

    bool isEmpty() const { return phonemeIds.empty(); }
};

// What the phoneme model heard in a recording, and what it should have heard.
struct PhonemeLogits {
    static constexpr int kClasses = 392;
    static constexpr int kBlankId = 0;
    static constexpr int kFrameMs = 20;

    std::vector<float> logProbs;  // frame after frame
    LexiconLookup reference;
    QStringList symbols;  // by id

    int frames() const { return int(logProbs.size() / kClasses); }
    double logProb(int frame, int id) const { return logProbs[size_t(frame) * kClasses + id]; }

    // The likeliest class from `firstId` on. A tie goes to `favoured`, then to the lowest id.
    int bestClass(int frame, int favoured, int firstId) const;
};

}  // namespace vl
