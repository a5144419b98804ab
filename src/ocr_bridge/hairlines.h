#pragma once

#include "ocr_bridge/row.h"
#include "ocr_bridge/shapes.h"

#include <vector>

namespace vl::ink {

// A short line of a light Ming face, as 等一下 over a longer one, is mostly hairlines, which blur
// keeps far below the brightness of ink: of each character only a few specks at its knots and
// wedges reach it. They are too low to make a row, or make one of specks alone, smaller than any
// letter, or one lower than a line, of a flat bar and the tops of characters; the longer line,
// whose characters hold more such knots, is found whole. Each speck lies in the faint whole of its
// stroke, which is mostly stroke, not patch, and outlined all round. Where such wholes, set above
// or below a line of the band's ink and no further than a character beyond its ends, make a row as
// tall as that line, they are a line of the same subtitle, and its ink. A speck of a busy picture
// lies in a faint patch of it that is not outlined, or the few beside a line make no row so tall.
void addLinesOfHairlines(const Luma& luma, std::vector<Row>& rows, const std::vector<Shape>& bright,
                         std::vector<Shape>& faint);

}  // namespace vl::ink
