#pragma once

#include "vl_core/time.h"
#include "vl_ocr/band_sampler.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/ocr_bridge_client.h"

#include <QRectF>

#include <span>
#include <vector>

// Print of the picture that moves through the band. A subtitle stands still while it is shown: the
// same place, the same size, for its whole time. A sign that the camera pans past, credits that
// roll, or a title that grows or shrinks are read as surely as a subtitle, often alike in several
// samples on end, but each time elsewhere or at another size.
namespace vl {

// A line read in a sample, surely or not, and its box in pixels of the band.
struct PlacedLine {
    QString text;
    QRectF box;
};

// The lines of a sample that was read, those read surely first, and the width of its band in
// pixels.
struct PlacedSample {
    Duration start{};
    std::vector<PlacedLine> lines;
    double bandWidth = 0;
};

// The lines the engine read in `sample`, placed in pixels of its band.
PlacedSample placedOf(const BandSample& sample, const OcrLines& lines);

// A line of moving print: its text, and the time from its first sample to the end of its last.
struct MovingLine {
    QString text;
    Duration from{};
    Duration to{};
};

// The lines that `samples`, in the order of time, show moving: a line read again soon, alike, at
// another place or another size, beyond what the engine's boxes vary by, whose centre moves on the
// same way at nearly the same pace in a third reading, or that grows on at nearly the same pace in
// height and in width; or one read letter for letter alike twice that grew or shrank in height and
// width alike. A line that grows in place, as a typed or sung one does, keeps the edge it grows
// from, or its centre; the box of a line over a busy picture may take in a speck beside it, and so
// loses an edge, not both. A line of a subtitle moves up or down only where a line is added to it
// or taken away. An edge at the band's border is the picture's, where it cuts a sign that enters or
// leaves.
std::vector<MovingLine> movingLinesOf(std::span<const PlacedSample> samples);

// `readings` without the lines of `moving` in the times of those: the lines of a reading that are
// a moving line, and of those taken from a reading beside them. A reading left with no line shows
// none.
void removeMovingPrint(std::vector<OcrReading>& readings, std::span<const MovingLine> moving);

}  // namespace vl
