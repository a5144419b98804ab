#pragma once

#include "vl_core/entities/token.h"
#include "vl_language/english_lemma_resolver.h"

#include <vector>

namespace vl {

// Finds the words of a text that is not Chinese. Apostrophes and hyphens join; a bare number is
// no word.
class EnglishTokenizer {
public:
    std::vector<Token> tokenize(const QString& text) const;

private:
    EnglishLemmaResolver resolver_;
};

}  // namespace vl
