#pragma once

#include "vl_core/time.h"

#include <algorithm>
#include <vector>

namespace vl {

// Whether somebody speaks, frame by frame from the start of an analysed window.
struct SpeechActivity {
    std::vector<bool> voiced;
    Duration frameLength = 20ms;

    int voicedFrames() const { return static_cast<int>(std::ranges::count(voiced, true)); }
};

}  // namespace vl
