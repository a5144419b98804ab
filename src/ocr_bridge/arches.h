#pragma once

#include "ocr_bridge/words.h"

#include <QImage>

#include <vector>

namespace vl {

// Tesseract reads the n of a face over a bright picture as m ("im the van", "lemds"): the picture
// shows through between the outlines of the n's stems and passes for a third stem. The middle stem
// of an m is joined to its arches, where that patch stands apart from the n's arch: an m so drawn
// in its sign's box is taken as the n, where the word so mended is a word.
void mendNsReadAsMs(std::vector<Word>& words, const QImage& pixels, const IsWord& isWord);

}  // namespace vl
