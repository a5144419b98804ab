#pragma once

#include "vantrel_player/player/transcript/edit_session.h"
#include "vantrel_player/player/transcript/match_list.h"

namespace vl {

// Finds and replaces text in the drafts of an edit.
class DraftFinder {
public:
    explicit DraftFinder(EditSession& edit) : edit_(edit) {}

    const MatchList<SubtitleDraftMatch>& matches() const { return matches_; }
    std::optional<int> currentRow() const;

    void find(const QString& query);
    void step(int delta) { matches_.step(delta); }

    // For drafts that have changed. The cursor keeps its number.
    void refresh();

    // Goes on to the hit after the replaced one, and from the last to the first.
    void replaceCurrent(const QString& replacement);

    // Answers how many were replaced.
    int replaceAll(const QString& replacement);

private:
    EditSession& edit_;
    QString query_;
    MatchList<SubtitleDraftMatch> matches_;
};

}  // namespace vl
