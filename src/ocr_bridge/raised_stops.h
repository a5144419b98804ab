#pragma once

#include "ocr_bridge/words.h"

#include <QImage>
#include <QRect>

#include <vector>

namespace vl {

// A raised full stop, as faces made for machines to read set it, lies where small print sets a
// hyphen or the upper dot of a colon, and Tesseract reads it as one, or as a plus or a guillemet:
// "Yes-" or "Yes:" for "Yes.", "late» I'll call", "No+". A hyphen or dash is a bar, clearly wider
// than it is thick, and a colon has a second dot below the first; and within a line of subtitles
// no word ends in a hyphen but a broken-off word. Such a mark read after a letter, at the end of
// its word or before a capital that a monospaced face's cells joined to it, or read as a word of
// its own after a letter, where the page holds one raised stop there and no other mark, is the
// stop; the capital after it begins a word of its own. A hyphen between small letters stays.
std::vector<Word> withRaisedStopsRead(std::vector<Word> words, const QImage& pixels,
                                      const QRect& letters, int baseline);

}  // namespace vl
