#pragma once

#include "ocr_bridge/row.h"

#include <vector>

// The tails of letters that blur parted from them below a line of small print.
namespace vl::ink {

// In small serif print the tail of a y, g or j narrows to a hairline below the baseline, which blur
// dims below faint ink, and only the knob at its end stays bright: a shape of its own under the
// line, too low for the line's reach, and the y is read as a v. Such a knob lies below the line,
// within a descender's depth of its baseline, and is joined to a letter of it by a trail of ink
// dimmer than faint but brighter than the outline, which parts a speck of the picture from the
// text; a hairline drawn aslant steps from pixel to pixel corner to corner. The knob, and the
// trail below the baseline, are that letter's. So the tail of a comma, which blur dims the same
// way, is read as a full stop: the trail that hangs from a mark on the baseline, touching no
// letter, is that mark's.
void addCutDescenders(const Luma& luma, std::vector<Row>& rows, std::vector<Shape>& faint);

}  // namespace vl::ink
