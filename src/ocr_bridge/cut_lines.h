#pragma once

#include "ocr_bridge/row.h"
#include "ocr_bridge/shapes.h"

// Lines that a patch of the picture as bright as their text cuts short.
namespace vl::ink {

// Where a line runs on over a patch of another colour nearly as bright as its text, its outline or
// shadow cannot part the letters there from the patch, and the page holds only the rest of it.
// Beyond the end of a line cut so, past its own outline, the stems of its letters stand white
// across the line's middle and end within its reach, with the shadow on one side and the patch on
// the other; a stem thinner than the shadow's offset shows a little of the patch between itself
// and its shadow. The picture beside a line of its own seldom looks so: its bright specks and cells
// are smaller, ringed by dark or by its own colours, its pale parts wider than a stem, and a white
// patch reaches farther up or down, past the line's outline. A patch is as bright as ink across
// the outline's reach: the blur at the edge of a tinted wall a cell wide, which meets its dark
// ground at once, or the dim corner where two walls meet, is none.
bool runsOnBeyondEnd(const Luma& luma, const Row& row);

}  // namespace vl::ink
