#pragma once

#include "vl_async/future.h"
#include "vl_core/entities/word_card.h"
#include "vl_dictionary/dictionary_provider.h"
#include "vl_vocab/print/print_vocabulary.h"

namespace vl {

// Where the print model gets what a card does not hold. They answer nothing in place of failing.
struct PrintProviders {
    std::function<std::optional<QString>(const WordCard&)> phonetic;
    std::function<Senses(const WordCard&)> senses;
    std::function<Future<std::optional<QByteArray>>(const CardContext&)> still;
};

// The cards in alphabetical order. Stills are measured, not decoded.
Task<PrintVocabulary> buildPrintVocabulary(std::vector<WordCard> cards, PrintProviders providers);

// At most four distinct lines, shared out among the senses.
QStringList printDefinitions(const Senses& senses);

// The snapshot of a context, unless it only lists dictionary entries or repeats the definitions.
std::optional<QString> printTranslation(const std::optional<QString>& snapshot,
                                        const QStringList& definitionLines);

}  // namespace vl
