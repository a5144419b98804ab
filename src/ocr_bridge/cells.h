#pragma once

#include "ocr_bridge/words.h"

#include <optional>
#include <vector>

namespace vl {

// A monospaced face sets every sign in the middle of a cell as wide as an m, so the gap beside an
// i, an l, an I or an apostrophe is as wide as a space of a proportional face, and Tesseract and
// the rules that go by gaps take it for one: "I 'd like", "I sla". In such a line the centres of
// the signs of a word follow each other at one pitch, narrow letters' and wide ones' alike, and a
// space is a cell of its own between them. The pitch of a line whose narrow letters and marks stand
// on that grid as the others do; none for a proportional face.
std::optional<double> pitchOfCells(const std::vector<Word>& words);

// The words of a line set at `pitch`, with the pieces of a word whose signs stand in cells side by
// side made one again.
std::vector<Word> joinedInCells(std::vector<Word> words, double pitch);

}  // namespace vl
