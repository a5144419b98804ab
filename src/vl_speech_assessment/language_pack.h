#pragma once

#include <QStringList>

#include <optional>
#include <vector>

namespace vl {

// Phonemes that learners mistake for each other.
struct ConfusionGroup {
    QString name;
    QString symbols;  // with a blank between them
};

// What speech is measured against.
struct AssessmentLanguagePack {
    QString languageTag = "en-US";
    QString packId;
    double referenceSpeechRate = 2.6;   // words per second
    double referencePitchSpread = 2.4;  // semitones
    double referenceEnergyVariation = 0.34;
    std::optional<QString> modelDigest;
    std::optional<QString> vocabDigest;
    std::optional<QString> lexiconId;
    std::vector<ConfusionGroup> confusionGroups;

    static AssessmentLanguagePack signalOnly();
    static AssessmentLanguagePack gop(const QString& modelDigest, const QString& vocabDigest);
};

// From the mean log ratio of a phoneme to its score, and from phonemes to their word.
struct GopCalibration {
    static constexpr double kScale = 12;
    static constexpr double kOffset = 100;
    static constexpr double kWordMeanWeight = 0.7;
    static constexpr double kWordMinWeight = 0.3;
};

}  // namespace vl
