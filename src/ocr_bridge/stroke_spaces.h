#pragma once

#include "ocr_bridge/words.h"

#include <QImage>

#include <vector>

namespace vl {

// Tesseract loses or moves the space beside a lone upright stroke: "So I ran." is read "Sol ran.",
// and "A lion" "Al ion". A stroke at the end of a word that stands a space apart from the letter
// before it is no letter of that word: it is the first of the next word where it stands close to
// it, else the word I. A gap is a space where it is a third of the height from the baseline to
// the line's top, and, in a face set with letter spacing, nearer the line's spaces than its gaps
// between letters: such a face parts the two l of "call" as far as another face parts two words.
std::vector<Word> withSpacesBesideStrokes(std::vector<Word> words, const QImage& pixels,
                                          const QRect& line, int baseline, const IsWord& isWord);

}  // namespace vl
