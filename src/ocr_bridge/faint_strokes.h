#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/row.h"
#include "ocr_bridge/shapes.h"

#include <span>
#include <vector>

// The strokes fainter than a line's ink that are its own: blur of small or far print keeps thin
// strokes below the brightness of ink, while a busy picture shows specks and slivers of itself as
// faint as they.
namespace vl::ink {

// Whether the picture just above and below a line of ideographs is bright nearly everywhere, as
// sunlit leaves are: as bright as a faint stroke, or brighter.
bool isOverBrightGround(const Luma& luma, const QRect& line);

// Leaves out the slivers of a bright picture seen between the outlines of two words, from the
// rows and from `faint`.
void dropSliversBetweenWords(std::vector<Row>& rows, std::vector<Shape>& faint);

// Joins to the rows the lone faint stems that are theirs, taking them from `faint`.
void addLoneStems(const Luma& luma, std::vector<Row>& rows, std::vector<Shape>& faint);

// Joins to the rows the faint shapes that grow out of their ink, or are outlined on their own
// where blur softens a line; ideographs take in none on its own without `takesStrokesApart`.
void addFaintStrokes(const Luma& luma, std::vector<Row>& rows, std::vector<Shape> faint,
                     Script script, bool takesStrokesApart = true);

// Joins to the rows of small ideographs the dim strokes that grow out of a character's ink, of the
// band's shapes at kDimStroke, `dim`, and takes them out of `dim`.
void addDimStrokes(const Luma& luma, std::vector<Row>& rows, std::vector<Shape>& dim);

// Joins to the rows the outlined flat bars of a face of hairlines, the upright strokes of a thin
// face that stand alone in their character, and the characters of thin strokes alone, where
// `takesApart` marks the row or the row's ink stands on both sides of them. They are found among
// `dim`, the band's shapes at kDimStroke that no row holds yet.
void addHairlineBars(const Luma& luma, std::vector<Row>& rows, std::vector<Shape> dim,
                     const std::vector<bool>& takesApart);

// Joins to the rows blurred by scaling the stems in `dim` that blur kept below the ink, and to
// those of letters their apostrophes and quotes, and the bars of their exclamation marks, whose
// dots may be among `dim` or `faint`.
void addBlurredStems(const Luma& luma, std::vector<Row>& rows, std::vector<Shape> dim,
                     const std::vector<Shape>& faint, Script script);

// How bright the strokes of white text are along their middle, where they all blur below the
// brightness of ink, as a small face of hairlines or a light face scaled up does; else 255.
// `faint` are the shapes at the brightness of faint strokes, and `ink` those of them found as ink.
int strokeLightnessOf(const Luma& luma, const std::vector<Shape>& faint,
                      std::span<const std::span<const QPoint>> ink, Script script);

}  // namespace vl::ink
