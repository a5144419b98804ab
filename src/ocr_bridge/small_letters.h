#pragma once

#include "ocr_bridge/words.h"

#include <QImage>

#include <vector>

namespace vl {

// Tesseract often reads a small letter whose capital is the same letter drawn larger as the
// capital, "we Climb": inside a sentence, a word whose first letter reaches only the small letters'
// height is taken in small letters where it is a word so.
void mendSmallLettersReadAsCapitals(std::vector<Word>& words, const QImage& pixels,
                                    const IsWord& isWord);

// A monospaced face draws its small l with a flag to the left at its top and a tail or a foot
// below, and Tesseract reads it as the capital L, "the Lemon", "Lunch" for "lunch". An L is bare
// at its top or has serifs to both sides there: a word inside a sentence read with an L drawn with
// such a flag is taken with the l where the language knows it so. A name keeps its L, drawn as
// one.
void mendSmallLReadAsCapital(std::vector<Word>& words, const QImage& pixels, const IsWord& isWord);

}  // namespace vl
