#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_core/time.h"

#include <vector>

namespace vl {

constexpr Duration kSampleInterval = 1200ms;

// The subtitle band of the frame in the middle of one interval.
struct BandSample {
    Duration start{};  // of the interval
    QByteArray image;  // a PGM file
};

// The samples of up to `count` intervals from `from` on; fewer where the video ends. Cancelling the
// task kills ffmpeg.
Task<Result<std::vector<BandSample>>> sampleBands(QString ffmpeg, QString path, Duration from,
                                                  int count);

// Whether no more pixels differ clearly than compression explains.
bool looksUnchanged(const BandSample& before, const BandSample& after);

}  // namespace vl
