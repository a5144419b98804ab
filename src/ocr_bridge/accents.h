#pragma once

#include "ocr_bridge/words.h"

namespace vl {

// Tesseract's English model reads É and è as E and e however clearly their accents show, and
// sometimes an è as é. Over a vowel it read, a mark of the line's own ink set apart just above the
// letter and centred on it is its accent, told by its shape: a stroke that rises to the right is
// acute, one that falls to the right grave, a roof a circumflex, and two dots side by side a
// diaeresis. Loose ink, which may be the picture, is no accent, nor is ink that another sign
// holds. Over an i, whose own dot is such a mark, only a diaeresis counts.
void mendAccentsOverVowels(std::vector<Word>& words, const InkPage& page);

}  // namespace vl
