#pragma once

#include "vantrel_player/session/subtitles/session_edits.h"
#include "vantrel_player/session/subtitles/subtitle_editing.h"

namespace vl {

class LoopController;
class TrackStore;

// Stores the learner's changes to the current track. A failure is answered, not shown: the
// transcript that asked tells of it. The session then keeps the cues that it had.
class SubtitleEditor {
public:
    SubtitleEditor(SessionCore& core, CueTimeline& timeline, LoopController& loops,
                   SessionEdits& edits, TrackStore& store);

    bool currentTrackEdited() const { return edits_.currentTrackEdited(); }

    // The file that saving in place would rewrite.
    std::optional<QString> writableSubtitleSourcePath() const;

    // Over the current track or, `asNew`, as a copy that becomes the current one.
    Future<Result<>> saveSubtitleEdits(bool asNew, std::vector<SubtitleEditDraft> drafts);

    // Makes neighbouring cues one sentence, and undoes that for the whole sentence.
    Future<Result<>> mergeCues(std::vector<Cue> selection);
    Future<Result<>> unmergeCues(std::vector<Cue> selection);

private:
    Task<Result<>> save(bool asNew, std::vector<SubtitleEditDraft> drafts);
    Task<Result<>> merge(std::vector<Cue> selection);
    Task<Result<>> unmerge(std::vector<Cue> selection);
    Task<Result<>> regroup(QStringList cueIds, std::optional<QString> groupId, QString notice);
    void adopt(const SubtitleTrack& track, std::vector<Cue> cues);

    SessionCore& core_;
    CueTimeline& timeline_;
    LoopController& loops_;
    SessionEdits& edits_;
    TrackStore& store_;
    Scope scope_;
};

}  // namespace vl
