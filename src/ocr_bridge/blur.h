#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/row.h"

#include <vector>

// How blurred the letters of a line are: a band scaled up from a smaller picture softens their
// edges, and a blurred line keeps strokes fainter than its ink.
namespace vl::ink {

// Whether the letters of a row have the soft edges of a picture scaled up from a smaller one.
bool isBlurred(const Luma& luma, const Row& row);

// Whether each row of ideographs is blurred by scaling; the lines of one subtitle are judged alike.
std::vector<bool> blurredRowsOf(const Luma& luma, const std::vector<Row>& rows);

}  // namespace vl::ink
