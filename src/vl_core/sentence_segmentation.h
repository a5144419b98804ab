#pragma once

#include "vl_core/speech_activity.h"

namespace vl {

// One sentence to loop, in media time.
struct SentenceSegment {
    Duration start{};
    Duration end{};

    bool operator==(const SentenceSegment&) const = default;
};

// Cuts speech into sentence-sized spans, in order and without overlap. `start` is the time of the
// activity's first frame and `end` that of the analysed window. Empty when nobody speaks.
std::vector<SentenceSegment> segmentSentences(const SpeechActivity& activity, Duration start,
                                              Duration end);

}  // namespace vl
