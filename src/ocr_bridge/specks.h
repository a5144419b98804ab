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

// Over a texture of cells a pixel or so across, each bright cell is outlined by the dark beside it,
// and hundreds of them join a line of letters, many times more than its letters: above it, below
// it and beyond its ends, where they make it a row taller than a line, and between its letters,
// where Tesseract reads them as signs ("Tt Io ks" for "It looks") and the line loses confidence.
// A line's letters stand on its baseline, where most shapes of a letter's size end, and reach
// above the least height of a letter; the signs of the line smaller than a letter lie within a
// letter's reach of one, or follow such a sign on the baseline as the points of an ellipsis do,
// and are at least a stroke across, as a stop is: a cell of a pixel or two is none of them. The dot
// of an i or a j, which in a light or a small face is no larger, is known by the stem below it.
// Elsewhere the line is left alone: its specks are few, and the rules of its words judge them.
// Cells that touch a letter's thin outline hide it, and the letter is lost with them:
// the line, parted by a gap wider than a letter where words are parted by less, lacks letters, and
// what is read of it ("las b x." for "Let me carry the last box.") is not sure.
void dropSpecksApartFromLines(std::vector<Row>& rows, int width);

// Through the counter of an o, a b or a c the picture shows, and a lamp or a lit wall behind it is
// ringed by the letter's own outline, as bright as ink: such a shape inside a letter is left out.
void dropPictureInsideLetters(std::vector<Row>& rows);

}  // namespace vl::ink
