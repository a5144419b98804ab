#pragma once

#include <QImage>
#include <QRect>

// The full stop after a line of ideographs, 。, is a small closed ring. Tesseract reads it so, or,
// where its ring is thin or the last character is dense, as another small mark of its size: "、",
// "，", ".", "-", "·", "o", "0", "°" or even "?". Brush faces and faces for traditional print set
// it in the middle of its full-width cell, farther from the character than a speck of the picture
// read as a sign would lie; but a speck is solid, and a ring shows the ground in its middle.
namespace vl {

// Whether the ink of `page` (dark on white) within `box` is a closed ring: a loop of dark about
// paper that the paper round the box does not reach.
bool isRingOnPage(const QImage& page, const QRect& box);

}  // namespace vl
