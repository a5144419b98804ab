#pragma once

#include "ocr_bridge/words.h"

#include <QImage>

#include <vector>

namespace vl {

// The dashes of a line of ideographs, which Tesseract reads as 一 or leaves out as specks. Of the
// words of a line of `pixels` (dark ink on white), in order:
// - a speaker's dash that leads the line, set close before the first character, is "-" and part
//   of the word after it. It is a short flat bar, lower than the middle of the characters' height,
//   where a face puts the hyphen of its Latin letters; the stroke of 一, and the knob that is all
//   a hairline 一 keeps at small sizes, lie at the middle or above it;
// - two flat bars as low, each about a character long and hardly apart, or one as long as two
//   characters, are a dash pair, "——", where two of 一 stand higher, each in a cell of its own.
void mendDashes(std::vector<Word>& words, const QImage& pixels);

}  // namespace vl
