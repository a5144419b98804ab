// How a film is cut into parts that are read side by side, and what of one part lies within
// reach of a line of another.
#pragma once

#include "vl_core/time.h"
#include "vl_ocr/band_sampler.h"

#include <cstddef>
#include <span>
#include <vector>

namespace vl {

// Samples that read nothing, far from any line, are read once an interval and not between: a
// picture in which the engine finds no line, as a busy one through a long pause or a film
// without text, costs one reading an interval. An interval of such samples is held back until it
// is seen whether a line follows within reach, and is read between then: a brief line after a
// pause lies close before the next line or close after the last one. Over a busy picture the
// samples of a line or two on end may all read nothing surely, so the reach is about ten seconds.
constexpr std::size_t kIntervalsOfReach = 8;

struct FilmPart {
    Duration from;
    Duration to;
    bool isLast;
};

// Contiguous parts of whole intervals, so that every part samples the times that one reading of
// the whole film would. The readings differ only where a part begins: its memory of samples is
// empty there, so the engine reads what one reading might have recalled from a lookalike. So the
// parts are the film's own, the same on any machine, however many of them it reads at once.
std::vector<FilmPart> partsOf(Duration duration);

// Whether an interval of blanks that begins at `start` lies within reach of a line of an interval
// that begins at one of `lineStarts`.
bool isWithinReachOfALine(Duration start, std::span<const Duration> lineStarts);

// Whether `part` may hold a line of an interval within reach of an interval of blanks that begins
// at `start`.
bool mayHoldALineWithinReach(const FilmPart& part, Duration start);

// Whether a part that has told, of each of its intervals up to the one that begins at `toldUpTo`,
// whether it held a line, has told of every line that `start` lies within reach of.
bool hasToldEveryLineWithinReach(Duration start, Duration toldUpTo);

// Whether an interval that begins at `start` may lie within reach of a line of the part before
// `part` or of the one after it.
bool isNearAnEdge(const FilmPart& part, Duration start);

}  // namespace vl
