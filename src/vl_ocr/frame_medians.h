#pragma once

#include "vl_core/time.h"
#include "vl_ocr/band_sampler.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace vl {

// Of the frames of a closer look, `kFramesPerSecond` a second, those about `time` whose median a
// line of a single sample is confirmed by where no frame alone reads it: a reply of 0.5 s is held
// still through them, while a grain that changes from frame to frame, which the median of a
// sample's frames smooths away, is as strong in each frame as the reply's thin strokes are.
constexpr Duration kReachOfAConfirmingMedian = 150ms;

// The median of each byte of the pixels of the frames of `frames` whose start lies within
// `kReachOfAConfirmingMedian` of `time`, a PPM file with the first one's header, and the start of
// the frame nearest `time`; none where fewer than three lie there, or they are not PPM files of
// one size.
std::optional<std::pair<Duration, QByteArray>>
medianOfFramesAbout(const std::vector<BandSample>& frames, Duration time);

}  // namespace vl
