#pragma once

#include "vl_core/time.h"
#include "vl_core/vocabulary_kind.h"

#include <QString>

#include <optional>
#include <vector>

namespace vl {

// How well the learner knows a card. The values are stored.
enum class MasteryLevel { Fuzzy = 1, Familiar = 2, Mastered = 3 };

// The level with this stored value; Fuzzy for any other number.
constexpr MasteryLevel masteryFromStorage(std::int64_t value)
{
    return value == 2 || value == 3 ? static_cast<MasteryLevel>(value) : MasteryLevel::Fuzzy;
}

// One place where a card's entry was met. Times are media time.
struct CardContext {
    QString mediaRefId;  // the item may be gone
    QString cueText;
    Duration start{};
    Duration end{};
    std::optional<QString> thumbnailPath;
    std::optional<QString> translationSnapshot;  // JSON, stored and returned unchanged
    std::optional<QString> audioLanguage;        // of the audio track that was playing
    std::optional<QString> audioPath;            // the cue's audio clip

    bool operator==(const CardContext&) const = default;
};

// A saved word, phrase or sentence.
struct WordCard {
    QString id;
    QString lemma;     // unique per language, whatever its ASCII letter case
    QString language;  // "en" or "zh"
    MasteryLevel mastery = MasteryLevel::Fuzzy;
    std::vector<CardContext> contexts;  // newest first
    std::optional<QString> note;
    int reviewCount = 0;
    std::optional<Timestamp> reviewedAt;
    Timestamp createdAt{};

    VocabularyKind kind() const { return classifyVocabularyText(lemma); }

    bool operator==(const WordCard&) const = default;
};

}  // namespace vl
