#pragma once

#include "ocr_bridge/row.h"

#include <vector>

// What of a line's shapes is the picture rather than its text.
namespace vl::ink {

// A still, detailed picture strews outlined specks of its own all along a line of ideographs, far
// beyond its ends and below it; Tesseract, reading them as signs, loses the line. The signs of
// the line that are smaller than a character, as commas and the dots of an ideograph, lie within
// a character of a larger shape of it, or follow such a sign as the points of "……" do. Among
// letters, a pair of larger blobs of scenery left so alone is read as a short word.
void dropFarSpecks(Row& row, int width);

// Over a bright, busy picture, specks of it as bright as the text and outlined as it is join the
// line as shapes of their own, and Tesseract reads them as letters ("theemarket"), accents
// ("glassés") or marks. They are much smaller than the letters and touch none of them, as commas
// and accents do too: where such a shape lies over a letter, in the lower part of a gap or on the
// baseline, the line keeps where it is, and the words judge it. The dot of an i or a j, which
// sits on a stem no wider than itself, is left alone, and so is a mark hanging from the top beside
// the letters, as an apostrophe does. Whether the picture beside the line shows such specks of
// its own is judged with the faint ones.
void addBrightSpecksToLoose(std::vector<Row>& rows);

// Through the counter of an o, a b or a c the picture shows, and a lamp or a lit wall behind it is
// ringed by the letter's own outline, as bright as ink: such a shape inside a letter is left out.
void dropPictureInsideLetters(std::vector<Row>& rows);

}  // namespace vl::ink
