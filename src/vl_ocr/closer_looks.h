#pragma once

#include "vl_core/time.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/subtitle_reading.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vl {

// Samples that read nothing surely between two lines: a brief line between them, with its fades
// and theirs, is not longer.
constexpr std::size_t kLongestFaintRun = 3;

// Where a brief line may hide between two samples that read different lines: at most a few
// samples between them that read nothing surely, or a single one that reads a line of neither,
// as a line that rises and fades at once is read in a few of its letters.
struct CloserLook {
    std::size_t before;
    std::size_t after;
    std::optional<std::size_t> lone;
};

// The closer looks that `readings`, samples in a row, call for.
std::vector<CloserLook> closerLooksOf(const std::vector<OcrReading>& readings);

// Gives the line that a closer look read, at `time`, to the samples between that it stands for:
// the one that read a line of its own about that time where it reads a shorter one, as a few of
// its letters, else those that read nothing surely about the time of a brief line whose peak that
// is, or the nearest. A line read at another time than the peak's is another: the rising or fading
// part of a neighbour.
void withCloserLook(std::vector<OcrReading>& readings, const CloserLook& look, Duration time,
                    const BandText& read);

}  // namespace vl
