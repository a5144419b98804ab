#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/row.h"

#include <QImage>
#include <QRect>

#include <optional>
#include <vector>

// A line that lies amid the rim of deep outlines is found again with the rim dropped, and that
// finding makes the same rows as the first up to where the rim is dropped: over dense grain, where
// half of the bands are found again so, finding the rows again took nearly a tenth of the reading.
// So the outlined ink of a band keeps, on its thread, the rows that each finding of ink made before
// the rim was judged, in turn, and the finding of the same band's outlined ink with the rim
// dropped takes them.
namespace vl::ink {

// The rows of a finding of ink, and the bright shapes as bright as ink that no outline rings.
struct RowsBeforeTheRim {
    std::vector<Row> rows;
    std::vector<QRect> unringed;
};

// While it lives, the outlined ink of `image` in `colours` is being found on this thread: with
// the rim kept, each finding's rows are kept in turn, and with it dropped, taken in turn where the
// last outlined ink found with it kept was of the same pictures and script.
class RimFinding {
public:
    RimFinding(const QImage& image, const QImage& colours, Script script, Rim rim);
    ~RimFinding();
    RimFinding(const RimFinding&) = delete;
    RimFinding& operator=(const RimFinding&) = delete;
};

// The rows that the next finding of ink of the outlined ink being found made with the rim kept;
// none where they were not kept, or no outlined ink is being found with the rim dropped.
std::optional<RowsBeforeTheRim> rowsFoundWithTheRim();

// Keeps `found` as the next finding's, where outlined ink is being found with the rim kept.
void keepRowsBeforeTheRim(const RowsBeforeTheRim& found);

// Lets go of the rows kept, once the band is read.
void forgetRowsBeforeTheRim();

// The pages of the rows of a finding of ink, of text white or judged by its own colour's
// brightness as `isWhite` says, with the picture at the rim of deep outlines kept or dropped.
InkPages pagesAfterTheRim(const Luma& luma, RowsBeforeTheRim found, bool isWhite, Script script,
                          Rim rim);

}  // namespace vl::ink
