#pragma once

#include "ocr_bridge/words.h"

#include <QRect>
#include <QString>

#include <vector>

// The signs at the two ends of a line of ideographs: specks of the picture that Tesseract read as
// signs of their own, and the marks and quotes that end the line, which are as small.
namespace vl {

// Whether `text` holds an ideograph, and whether a sign is a curly quote that opens or closes.
bool holdsIdeograph(const QString& text);
bool isOpeningQuote(QChar c);
bool isClosingQuote(QChar c);

// Bright specks of the picture at the ends of a line of ideographs are read as small signs of
// their own: a word without an ideograph, much lower than the line's own characters, or
// punctuation where no line of ideographs begins or ends. Letters and digits as tall as capitals
// are the line's, as in "7点45分" or "A座".
std::vector<Word> withoutSceneryAtEnds(std::vector<Word> words, const InkPage& page,
                                       const QRect& lineBox);

}  // namespace vl
