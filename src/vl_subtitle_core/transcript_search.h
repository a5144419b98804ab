#pragma once

#include "vl_core/entities/cue.h"

#include <span>
#include <vector>

namespace vl {

// One hit. Offsets are UTF-16 units of the cue's plain text; `end` is exclusive.
struct TranscriptMatch {
    int cueIndex = 0;  // position in the list that was searched
    int start = 0;
    int end = 0;

    bool operator==(const TranscriptMatch&) const = default;
};

// Every hit of `query`, in reading order and without overlaps. The search is literal, but blind to
// letter case and to how blanks and line breaks are laid out. A blank query finds nothing.
std::vector<TranscriptMatch> findTranscriptMatches(std::span<const Cue> cues, const QString& query);

}  // namespace vl
