#pragma once

#include "vl_core/entities/cue.h"

#include <set>
#include <span>
#include <vector>

namespace vl {

// A cue's place in a run of neighbours that were merged into one sentence.
struct GroupMark {
    int index = 1;  // from 1
    int count = 1;

    bool operator==(const GroupMark&) const = default;
};

// Nothing for a cue that stands alone.
std::optional<GroupMark> groupMarkOf(std::span<const Cue> cues, int position);

struct SelectionSummary {
    std::vector<Cue> cues;  // in the track's order
    bool adjacent = false;
    bool wholeSentence = false;  // adjacent, several, and all of one sentence

    bool canMerge() const { return adjacent && cues.size() > 1; }
    QString message() const;
};

// The cues picked for merging, by their positions in the track.
class CueSelection {
public:
    bool contains(int position) const { return positions_.contains(position); }
    void toggle(int position);

    SelectionSummary summary(std::span<const Cue> cues) const;

private:
    std::set<int> positions_;
};

}  // namespace vl
