#pragma once

#include "vl_core/entities/word_card.h"

#include <map>

namespace vl {

// What the book is narrowed to. An absent value lets every card pass.
struct VocabularyFilter {
    std::optional<VocabularyKind> kind;
    std::optional<MasteryLevel> mastery;
};

using MasteryCounts = std::map<MasteryLevel, int>;

std::vector<WordCard> filterVocabulary(std::vector<WordCard> cards, const VocabularyFilter& filter);

// Holds all three levels.
MasteryCounts countByMastery(const std::vector<WordCard>& cards);

// With the card of that id first, if it is among them.
std::vector<WordCard> orderVocabularyForFocus(std::vector<WordCard> cards,
                                              const std::optional<QString>& focusCardId);

}  // namespace vl
