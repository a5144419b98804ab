#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/row.h"
#include "ocr_bridge/shapes.h"

#include <QImage>

#include <vector>

// The ink of a band's ideographs, whose thin strokes blur apart from their characters.
namespace vl::ink {

// The rows of ideographs among `shapes`, with their hairlines, the faint strokes of `faint` and
// the dim ones beside them, and the stop and the closing quote of a line; strokes that blur parted
// from their character are taken in where `takesStrokesApart`.
std::vector<Row> rowsOfIdeographs(const Luma& luma, std::vector<Shape> shapes,
                                  std::vector<Shape> faint, bool takesStrokesApart);

// What shows of the picture between the outlines of two strokes of a character is as bright as a
// stroke that blur parted from its character, and outlined as it is, where the picture is pale,
// and where it is dark but strewn with bright cells. Such a line, where it took in faint strokes
// apart from its ink, is drawn without them too, for the reading to choose. Beside a picture of
// middling brightness the choice is left alone: it would take the dots of 雨 for scenery. Where
// the line casts a shadow to one side, the patches of a bright picture between the outlines of
// strokes, which lie in the shadow of strokes beyond them, are none of its ink.
InkPages ideographsOf(const Luma& luma, const QImage& picture, std::vector<Shape> shapes,
                      std::vector<Shape> faint, bool isWhite);

}  // namespace vl::ink
