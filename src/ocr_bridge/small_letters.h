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

// Tesseract reads the small l of a monospaced face, whose flag at its top and tail at its foot
// make it an L, as the capital ("my Life"), and the small f of a rounded face, or of one that
// draws its bar to the right alone under a hooked top, as the F ("Find", "the Fridge"):
// inside a sentence, a word whose first letter is drawn as the small letter is taken in small
// letters where it is a word so; the first word of a line too, where the line does not
// `lineBeginsSentence`, as the second line of a subtitle may go on with the first one's.
void mendSmallStemLettersReadAsCapitals(std::vector<Word>& words, const QImage& pixels,
                                        bool lineBeginsSentence, const IsWord& isWord);

// A capital L inside a word, after a small letter ("WeLL", "sLow"), after a capital ("ALL" for
// "All") or after an apostrophe ("I'LL" for "I'll"), is a small l that Tesseract took for the
// capital where it is drawn as an l, with a flag or a tail or as a bare stem, and the word so
// mended is a word; an L drawn with its foot stays, as the inner capital of a name does ("DeLay",
// "McLean"). "LL" after a word of small letters ("we LL" for "we'll") is joined to that word with
// the apostrophe it lost where they make a word so, for no word has two capitals after its small
// letters, and left alone where they do not ("at LL Bean").
void mendCapitalLsAfterSmallLetters(std::vector<Word>& words, const QImage& pixels,
                                    const IsWord& isWord);

}  // namespace vl
