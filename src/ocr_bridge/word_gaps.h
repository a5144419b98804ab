#pragma once

#include "ocr_bridge/words.h"

#include <vector>

namespace vl {

// Tesseract sets no space where the gap between two words of a serif face is no wider than it
// expects between the serifs of two letters, most often beside a word of one letter: "ina" for
// "in a", "meta" for "met a", "Iam" for "I am", "ajar" for "a jar". The line's own spaces tell how
// wide its gaps between words are, and its words how wide those between letters: a gap within a
// word nearly as wide as the line's spaces, and clearly wider than its gaps between letters, is a
// space where the word falls apart there into two known words; into a word of one letter and
// another where it is known whole.
std::vector<Word> splitAtWordGaps(std::vector<Word> words, const QImage& pixels, const QRect& line,
                                  int baseline, const IsWord& isWord);

}  // namespace vl
