#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/row.h"
#include "ocr_bridge/shapes.h"

#include <QImage>

#include <vector>

namespace vl::ink {

// Small ideographs outlined by a single pixel over a picture nearly as bright, scaled up, keep only
// the knots of their strokes at the brightness of ink, and their thin strokes blur into the
// picture beside them wherever the outline is fainter than the stroke: a page of their ink alone
// reads another character ("星" as "果", "厨" as "寺"). Such a line of `rows`, whose pages are
// `pages`, is drawn as the picture (`picture`, the band's own luma) shows it within its outline
// too, for the reading to choose.
void addPagesWithinOutline(const Luma& luma, const QImage& picture, const std::vector<Row>& rows,
                           InkPages& pages);

}  // namespace vl::ink
