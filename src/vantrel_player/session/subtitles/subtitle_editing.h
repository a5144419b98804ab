#pragma once

#include "vl_core/entities/cue.h"
#include "vl_core/result.h"

#include <span>
#include <vector>

// Editing a track's cues, apart from any screen.
namespace vl {

// The editable copy of one cue.
struct SubtitleEditDraft {
    QString id;  // the cue's; an inserted row has one that no cue has
    QString text;
    QString startText;
    QString endText;

    static SubtitleEditDraft fromCue(const Cue& cue);

    // Absent while the text is no time.
    std::optional<Duration> start() const;
    std::optional<Duration> end() const;

    bool hasValidStart() const { return start().has_value(); }
    bool hasValidEnd() const { return end().has_value(); }
    bool hasValidRange() const { return hasValidStart() && start() < end(); }

    bool differsFrom(const Cue& cue) const;

    bool operator==(const SubtitleEditDraft&) const = default;
};

// Offsets are UTF-16 units of the draft's text; `end` is exclusive.
struct SubtitleDraftMatch {
    QString draftId;
    int start = 0;
    int end = 0;

    bool operator==(const SubtitleDraftMatch&) const = default;
};

struct SubtitleDraftReplaceResult {
    std::vector<SubtitleEditDraft> drafts;
    int count = 0;
};

struct SubtitleEditBuild {
    std::vector<Cue> cues;   // sorted by start and numbered anew
    int addedCount = 0;      // new rows with a text
    int removedCount = 0;    // cues whose row was deleted
    int emptiedCount = 0;    // cues whose text was cleared
    bool reordered = false;  // sorting changed the order of existing cues
};

// Trimmed, and with a line feed for every kind of line end.
QString normalizeSubtitleEditText(QString text);

// The query is trimmed and taken literally, in any letter case. A blank one finds nothing.
std::vector<SubtitleDraftMatch> findSubtitleDraftMatches(std::span<const SubtitleEditDraft> drafts,
                                                         const QString& query);
SubtitleDraftReplaceResult replaceAllInSubtitleDrafts(std::vector<SubtitleEditDraft> drafts,
                                                      const QString& query,
                                                      const QString& replacement);

// The cues that `drafts` of `cues` stand for. One whose text was not touched keeps its markup.
// Fails, naming the row, at the first bad time.
Result<SubtitleEditBuild> buildEditedCues(std::span<const SubtitleEditDraft> drafts,
                                          std::span<const Cue> cues, const QString& trackId);

}  // namespace vl
