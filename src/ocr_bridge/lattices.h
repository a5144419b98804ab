#pragma once

#include "ocr_bridge/ink.h"

// The boxes of a regular picture, told from the characters of a line.
namespace vl::ink {

// A picture of pale boxes parted by dark, as the keys of a keyboard, tiles, lit windows, the days
// of a calendar or a shelf of cartons, outlines each box as a subtitle's outline rings a
// character, and draws it on a page of ink as a dark block holding its mark: a row of them reads
// as a line of 国, 回 or 口, surely, and beside a line it makes the page scenery. Such a block
// fills its bounds nearly whole, its mark a small hole in it, where the strokes of a character,
// however bold, leave much of its cell white; and it stands in a row of blocks of its own size and
// height at one pitch, where no two characters of a line are so alike. What the line or another
// picture left of a box lies within the place of one at the row's pitch, or keeps the top or the
// foot of the row's boxes. The edges of boxes drawn without their inside, as the left side of
// each key along a row that the band's foot cuts, are as alike, but so may be the parts of a
// character said again and again ("哈哈哈哈"): they are boxes only along a row that reaches across
// most of the band, `bandWidth` pixels wide, farther than any line. `pages` with those blocks
// whitened, and without the pages that held nothing else.
InkPages withoutBoxesOfALattice(InkPages pages, int bandWidth);

}  // namespace vl::ink
