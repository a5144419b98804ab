#pragma once

#include "vl_speech_assessment/assessment_models.h"

namespace vl {

// Where one phoneme of the reference was said. Both frames belong to it.
struct AlignmentSegment {
    int phonemeIndex;
    int phonemeId;
    int startFrame;
    int endFrame;

    bool operator==(const AlignmentSegment&) const = default;
};

// The likeliest placing of the reference on the frames. Phonemes are missing from it only when the
// recording is too short for them.
std::vector<AlignmentSegment> ctcForcedAlign(const PhonemeLogits& logits);

}  // namespace vl
