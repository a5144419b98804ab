#pragma once

#include "ocr_bridge/shapes.h"

#include <QImage>
#include <QRect>

// Small white ideographs with an outline of a single pixel, over a picture nearly as bright as
// they are, keep little of their thin strokes at the brightness of ink: the outline is all that
// parts them from the picture.
namespace vl::ink {

// A page of `area` (Format_Grayscale8, of its size) that draws, dark on white, everything that the
// outline of the text there parts from the bright picture around it, as bright as it is: the
// picture is what reaches the page's edge without crossing the dark of an outline.
QImage withinOutline(const Luma& luma, const QRect& area);

}  // namespace vl::ink
