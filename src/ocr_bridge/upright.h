#pragma once

#include "ocr_bridge/ink.h"

#include <optional>

// A subtitle set in italics whose face has none is slanted by the renderer: each row of pixels is
// pushed to the right by a fifth of its height above the baseline or so. Latin letters read well
// so, but Tesseract takes slanted ideographs for others ("对" as "过", "这" as "芝"), for their
// many upright strokes are what tells them apart. The slant is read from those strokes: set
// upright, the columns of the ink grow far denser at the stems than in between.
namespace vl::ink {

// How far the page's ink leans to the right, in pixels across per pixel up, where it clearly
// leans; nothing where it stands upright or the page holds too little ink to tell.
std::optional<double> leanOf(const QImage& page);

// The page with each row pushed back by `lean` per pixel about its middle row, and the places it
// notes moved with the rows they stand on.
InkPage upright(const InkPage& page, double lean);

}  // namespace vl::ink
