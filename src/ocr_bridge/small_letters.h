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

}  // namespace vl
