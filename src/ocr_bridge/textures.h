#pragma once

#include "ocr_bridge/row.h"

#include <optional>
#include <vector>

// A line of outlined text over a picture whose grain is a few pixels across.
namespace vl::ink {

// Over a texture of bright and dark cells a pixel or so across, as a cellular automaton draws,
// countless bright specks are outlined by the dark beside them, and they join the line into a row
// as tall as the band, which Tesseract reads as scenery. But the texture's dark is as fine as its
// bright: a letter alone has a dark outline of its own, some pixels deep, along nearly all its edge
// before the picture shows again, and a stroke of it thick enough to have a core. Two or more
// such letters side by side make a line, and where a row is far taller than its lines, they are its
// text, each line marked as found amid texture; none where the row holds no such line, or is a line
// itself. The strokes of ideographs face each other across gaps too narrow for such an outline, and
// a row of them is left alone.
std::optional<std::vector<Row>> linesWithinTexture(const Luma& luma, const Row& row, Script script);

// The shapes that joined a line found amid texture afterwards, as faint strokes and specks do, stay
// only within the line's reach and where they are enclosed as its letters are, or are the stop
// after its last letter: the rest are specks of the texture.
void dropTextureBesideLines(const Luma& luma, std::vector<Row>& rows, Script script);

// A face of hairlines in an outline thicker than its strokes, over grain, lies in a rim of bright
// cells that the outline's own dark rings on one side, as the dark beside them rings the cells of
// a texture: they far outnumber its letters and cling to them, and the line reads as scenery. Its
// letters and marks are enclosed by the outline all round, some pixels deep, and the cells are not.
// Where a line holds many times more shapes than letters and two or more letters are so enclosed
// (`liesAtTheRimOfDeepOutlines`), only what is enclosed stays, with the stop after its last letter.
bool liesAtTheRimOfDeepOutlines(const Luma& luma, const Row& row, Script script);
void dropPictureAtTheRimOfDeepOutlines(const Luma& luma, std::vector<Row>& rows, Script script);

}  // namespace vl::ink
