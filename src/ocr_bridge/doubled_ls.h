#pragma once

#include "ocr_bridge/words.h"

#include <QImage>

#include <vector>

namespace vl {

// Tesseract reads the doubled l of a serif face over a bright picture as three ("tilll", "Oh
// welll."): the picture shows through between the outlines of the two stems, where their serifs
// meet above and below it, and passes for a third stem. That patch is ringed by the outlines of
// the letters on each side, so it ends short of their tops and of their feet, where each l runs
// from the height of the line's tall letters down to its baseline. A run of l's that holds fewer
// such stems than it was read with loses the l's that no stem stands for, where the word so
// mended is a word, or ends in the "'ll" of a contraction, whose stroke before the apostrophe may
// still be misread. After an apostrophe no word goes on with more l's than two, whatever the
// picture shows: "T'lll" is "T'll", for "I'll". The dictionary cannot judge the word as read: it
// takes "welll" for one. Answers the indexes of the words mended.
std::vector<std::size_t> mendLsOfPictureBetweenStems(std::vector<Word>& words, const QImage& pixels,
                                                     const IsWord& isWord);

}  // namespace vl
