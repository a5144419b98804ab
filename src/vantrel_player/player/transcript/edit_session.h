#pragma once

#include "vantrel_player/session/subtitles/subtitle_editing.h"

#include <QHash>
#include <QSet>

namespace vl {

// The unsaved state of one edit of a track: a draft for each row, in the order shown.
class EditSession {
public:
    explicit EditSession(std::span<const Cue> cues);

    const std::vector<SubtitleEditDraft>& drafts() const { return drafts_; }
    int rowCount() const { return int(drafts_.size()); }
    std::optional<int> rowOf(const QString& id) const;

    // The cue as it was when editing began; null for an inserted row.
    const Cue* originalOf(const QString& id) const;

    // A new row counts once it has a text, and a deleted cue counts too.
    int changedCount() const { return int(changedIds_.size()); }
    bool isChanged(const QString& id) const { return changedIds_.contains(id); }

    // The rows that saving would keep.
    int filledCount() const;

    void change(int row, SubtitleEditDraft draft);

    // An empty row that starts where the one before it ends.
    void insertAt(int row);
    void remove(int row);

private:
    Duration endOf(const SubtitleEditDraft& draft) const;

    std::vector<SubtitleEditDraft> drafts_;
    QHash<QString, Cue> originals_;
    QHash<QString, Duration> insertedEnds_;  // as first given, of every row ever inserted
    QSet<QString> changedIds_;
};

}  // namespace vl
