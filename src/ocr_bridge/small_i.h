#pragma once

#include "ocr_bridge/words.h"

#include <QImage>

#include <vector>

namespace vl {

// Tesseract may read the small i that begins a word inside a sentence as the capital ("My cup Is
// empty.") where it leaves the i's dot out of the sign, as where the line above comes down close
// over it. A capital I stands as tall as the line's capitals; the stem of a small i ends at the
// height of the small letters, and its dot stands apart above it. A first sign read as I, drawn
// so, inside a sentence, is the i, where the word so mended is a word; the word I and its
// contractions keep their capital, as does a word at a sentence's start, which
// `lineBeginsSentence` tells for the line's first word.
void mendSmallIsReadAsCapitals(std::vector<Word>& words, const QImage& pixels,
                               bool lineBeginsSentence, const IsWord& isWord);

}  // namespace vl
