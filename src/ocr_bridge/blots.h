#pragma once

#include "ocr_bridge/ink.h"

// The solid blots of a picture, told from the strokes of a line.
namespace vl::ink {

// A picture of bright round shapes ringed by dark, as bubbles, moons, lamps, coins or dots, draws
// each on a page of ink as a solid blot, and beside a line Tesseract reads a blot as a letter or
// two ("e Oe: was a long winter" for "That was a long winter."), or a page of them as a line of
// its own. Every sign of a line is drawn with strokes of one width, and even its stops are solid
// only as deep as a stroke is: a blot is solid far deeper, three times as deep as the line's
// strokes at least. A stroke that touches a blot keeps what of it lies beyond the blot's reach.
// `pages` with the blots whitened, and without the pages that held nothing else.
InkPages withoutBlots(InkPages pages);

}  // namespace vl::ink
