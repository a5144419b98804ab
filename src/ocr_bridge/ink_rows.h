#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/row.h"
#include "ocr_bridge/shapes.h"

#include <vector>

// The rows of a band's shapes that may hold its lines.
namespace vl::ink {

// Whether a dim shape may yet be a stroke: one of a few pixels is judged by its ridge, and in a
// row blurred by scaling or softened whole, one thinner than the blur never reaches the
// brightness of the ink, for its core is a narrow ridge. Text without an outline keeps no dim
// shape.
enum class DimStrokes { Dropped, KeptWhereBlurred };

// The rows of `shapes`: of scenery strewn with specks, only the lines of letters among them; of a
// texture, the lines found within it; and without the dim shapes that `strokes` drops.
std::vector<Row> rowsWithoutDimShapes(const Luma& luma, std::vector<Shape> shapes,
                                      DimStrokes strokes, Script script = Script::Letters);

}  // namespace vl::ink
