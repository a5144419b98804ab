#pragma once

#include "vl_core/entities/token.h"
#include "vl_dictionary/dictionary_provider.h"

#include <span>

namespace vl {

// What the learner looks up: one word of a cue, or a run of them.
struct WordLookupTarget {
    QString text;   // as shown
    QString query;  // what the dictionary is asked
    QString key;    // what the vocabulary book keeps
    bool isPhrase = false;

    static WordLookupTarget word(const Token& token);
    static WordLookupTarget phrase(std::span<const Token> tokens);

    bool isChinese() const;
    QString language() const { return isChinese() ? "zh" : "en"; }

    // The first sense whose headword is the key, or null.
    const Sense* surfaceSense(const Senses& senses) const;

    // The few lines that a card keeps of `senses`; nothing when they have no translations.
    std::optional<QString> translationSnapshot(const Senses& senses) const;
};

}  // namespace vl
