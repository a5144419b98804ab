#pragma once

#include "ocr_bridge/row.h"
#include "ocr_bridge/shapes.h"

#include <QRect>

#include <span>

// The full stop after a line of ideographs, 。, is a ring about a quarter of a character across.
// Faces for simplified print set it low beside the last character; brush faces and those for
// traditional print, sans and Ming alike, set it in the middle of its full-width cell, farther
// from the character than a stroke's reach. In small print, in any of them, its thin ring blurs
// below the brightness of ink and breaks into specks, each far smaller than any stroke of the
// line, which were left out as the picture's: the line was read without its stop.
namespace vl::ink {

// Whether `speck` lies where a stop after `line` does: beyond its last character by less than a
// character's width, and below the top third of the line.
bool liesWhereAStopOfIdeographsDoes(const QRect& speck, const QRect& line);

// Whether the specks that lie there make one stop together: gathered into a patch no larger than
// a stop of the line's size, and round, not a stroke's sliver.
bool isStopOfIdeographs(std::span<const Shape> specks, const QRect& line);

// Whether the specks make a stop that goes all round its middle, where the dark of the outline or
// of the ground shows.
bool isWholeRingOfAStop(const Luma& luma, std::span<const Shape> specks, const QRect& line);

// Takes what lies beyond the row's characters, below their middle, for the row's stop where it
// makes a whole ring lying where a stop does: a face that sets the stop in the middle of its
// full-width cell, the more so with letter spacing, sets it farther off than the specks that the
// row keeps, and its ring was left out with them.
void keepRingSetApart(const Luma& luma, Row& row);

// Joins the row's stop to it, where the row kept any of its characters.
void joinStopOfIdeographs(Row& row);

}  // namespace vl::ink
