#pragma once

#include "ocr_bridge/words.h"

#include <QImage>

#include <vector>

namespace vl {

// Tesseract loses or moves the space beside a lone upright stroke: "So I ran." is read "Sol ran.",
// and "A lion" "Al ion". A stroke at the end of a word that stands a space apart from the letter
// before it is no letter of that word: it is the first of the next word where it stands close to
// it, else the word I.
std::vector<Word> withSpacesBesideStrokes(std::vector<Word> words, const QImage& pixels, int ascent,
                                          const IsWord& isWord);

}  // namespace vl
