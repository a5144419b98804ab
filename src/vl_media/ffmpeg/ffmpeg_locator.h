#pragma once

#include "vl_async/future.h"

namespace vl {

// Finds the ffmpeg program: by VL_FFMPEG_PATH (the file or its folder), beside this program, then
// on the PATH. Each locator searches once and keeps its answer.
class FfmpegLocator {
public:
    Future<std::optional<QString>> locate();

private:
    std::optional<Future<std::optional<QString>>> search_;
};

}  // namespace vl
