// Where the parts of a film read side by side meet: their readings joined into one row, and what
// only the samples on both sides of an edge tell.
#pragma once

#include "vl_ocr/closer_looks.h"
#include "vl_ocr/film_reading.h"
#include "vl_ocr/moving_print.h"

#include <vector>

namespace vl {

// The moving print of the whole film, judged from every part's placed samples together: print
// that moves across where a part begins shows moving only with the samples of the part before.
std::vector<MovingLine> movingLinesOfParts(const std::vector<PartPass*>& passes);

// The readings of `parts` in a row, the sample with which one ends and the next begins once, and
// in `edges` where each part begins among them.
std::vector<OcrReading> joinedReadings(const std::vector<std::vector<OcrReading>>& parts,
                                       std::vector<std::size_t>& edges);

// Tells again which line the samples beside the edge between `before` and `after` show faintly,
// from the samples on both sides, as one reading of the whole film would: where a line rises just
// after a part begins, the part alone cannot tell that its first sample shows it faintly, and the
// line's cue would begin a sample late. The sample with which `after` begins is its own.
void withFaintLinesAcrossEdge(std::vector<OcrReading>& readings, const PartPass& before,
                              const PartPass& after);

// The closer looks that `readings` call for across one of `edges`.
std::vector<CloserLook> looksAcrossEdges(const std::vector<OcrReading>& readings,
                                         const std::vector<std::size_t>& edges);

}  // namespace vl
