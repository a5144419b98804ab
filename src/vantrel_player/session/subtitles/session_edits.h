#pragma once

#include "vantrel_player/library/edit_marks.h"
#include "vantrel_player/session/subtitles/cue_timeline.h"

namespace vl {

// Which of the medium's tracks carry the learner's edits, at hand for the screen.
class SessionEdits {
public:
    SessionEdits(const SessionCore& core, const CueTimeline& timeline, EditMarks& store)
        : core_(core), timeline_(timeline), store_(store)
    {}

    const SubtitleEdits& editMarks() const { return marks_; }
    bool currentTrackEdited() const
    {
        return timeline_.track() && marks_.contains(timeline_.track()->id);
    }

    Task<> refresh() { marks_ = co_await store_.subtitleEdits(core_.mediaId()); }

private:
    const SessionCore& core_;
    const CueTimeline& timeline_;
    EditMarks& store_;
    SubtitleEdits marks_;
};

}  // namespace vl
