#pragma once

#include "vl_core/entities/cue.h"

#include <vector>

namespace vl {

// The positions of a sentence's cues, both ends included.
struct SentenceRange {
    int first = 0;
    int last = 0;

    bool operator==(const SentenceRange&) const = default;
};

// Finds the cue and the sentence for a playback position. Immutable, so safe to share between
// threads. All times are track time: the caller undoes the track's calibration first. Positions
// are those of `cues()`; passing any other throws std::out_of_range.
class SubtitleIndex {
public:
    explicit SubtitleIndex(std::vector<Cue> cues = {});

    // Sorted by start; equal starts keep their order.
    const std::vector<Cue>& cues() const { return cues_; }

    // The cue to highlight at `time`. A cue about to start wins over one about to end.
    std::optional<int> activeIndexAt(Duration time) const;

    // The cue that started last, if it is still running at `time`.
    std::optional<int> indexAt(Duration time) const;

    // The cues that were merged with this one, or else the few that its punctuation joins it to.
    SentenceRange sentenceRangeAt(int position) const;

    // Where the next or the previous sentence begins. Sentences that begin together with the
    // current one, like the two lines of a bilingual track, are stepped over.
    std::optional<Cue> sentenceAfter(int position) const;
    std::optional<Cue> sentenceBefore(int position) const;

    // Where "next sentence" and "previous sentence" lead. Between cues these are the sentence of
    // the coming cue and the sentence that has just ended.
    std::optional<Cue> nextForReplay(Duration time) const;
    std::optional<Cue> previousForReplay(Duration time) const;

    // The first cue that starts after `time`.
    std::optional<Cue> nextAfter(Duration time) const;

    // The cue before the first one that has not ended at `time`.
    std::optional<Cue> previousBefore(Duration time) const;

private:
    int count() const { return static_cast<int>(cues_.size()); }
    int startedBy(Duration time) const;
    int endedBy(Duration time) const;
    bool beginTogether(int one, int other) const;

    std::vector<Cue> cues_;
};

}  // namespace vl
