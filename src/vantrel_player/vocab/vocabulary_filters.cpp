/*
 * Narrows, counts and reorders lists of cards for the vocabulary page, without touching the
 * caller's filter.
 */
#include "vantrel_player/vocab/vocabulary_filters.h"

namespace vl {

std::vector<WordCard> filterVocabulary(std::vector<WordCard> cards, const VocabularyFilter& filter)
{
    std::erase_if(cards, [&](const WordCard& card) {
        return (filter.mastery && card.mastery != filter.mastery)
               || (filter.kind && card.kind() != filter.kind);
    });
    return cards;
}

MasteryCounts countByMastery(const std::vector<WordCard>& cards)
{
    using enum MasteryLevel;
    // The zeros keep levels without cards in the map, so that their chips are updated too.
    MasteryCounts counts{{Fuzzy, 0}, {Familiar, 0}, {Mastered, 0}};
    for (const WordCard& card : cards)
        ++counts[card.mastery];
    return counts;
}

std::vector<WordCard> orderVocabularyForFocus(std::vector<WordCard> cards,
                                              const std::optional<QString>& focusCardId)
{
    // Stable, so the others keep their order: A B C D with focus on C becomes C A B D.
    std::ranges::stable_partition(cards,
                                  [&](const WordCard& card) { return card.id == focusCardId; });
    return cards;
}

}  // namespace vl
