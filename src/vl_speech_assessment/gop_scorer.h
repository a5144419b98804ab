#pragma once

#include "vl_speech_assessment/ctc_alignment.h"
#include "vl_speech_assessment/phoneme_confusion.h"

namespace vl {

// The goodness of pronunciation of one phoneme.
struct PhonemeGop {
    int phonemeId = 0;
    int dominantId = 0;  // the phoneme that was most often the likeliest on its frames
    double score = 0;
    int startMs = 0;
    int endMs = 0;
    bool unreliable = false;  // the model heard nothing there
};

// One for each segment. A phoneme without competitors competes with all others.
std::vector<PhonemeGop> scorePhonemes(const CompetitorMap& competitors, const PhonemeLogits& logits,
                                      const std::vector<AlignmentSegment>& segments);

}  // namespace vl
