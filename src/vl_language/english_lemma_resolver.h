#pragma once

#include <QStringList>

namespace vl {

// Guesses the base forms of an English word. The guesses need not be words: a dictionary decides.
class EnglishLemmaResolver {
public:
    // The look-up keys of `word`, best first: the lemma of an irregular form, else the word itself.
    // Empty when it has no letter or digit.
    QStringList candidates(const QString& word) const;
};

}  // namespace vl
