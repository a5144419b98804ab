/*
 * Holds the drafts of one edit beside the cues they came from, and updates the set of changed ids
 * with each change and removal. Callers address rows by index, which shifts on insertion and
 * removal, while originals and changes are keyed by id and so stay attached to their row. An id
 * without an original marks an inserted row.
 */
#include "vantrel_player/player/transcript/edit_session.h"

#include "vl_subtitle_core/subtitle_clock.h"

#include <algorithm>

namespace vl {
namespace {

constexpr Duration kNewRowLength = 2s;

bool hasText(const SubtitleEditDraft& draft)
{
    return !normalizeSubtitleEditText(draft.text).isEmpty();
}

}  // namespace

EditSession::EditSession(std::span<const Cue> cues)
{
    for (const Cue& cue : cues) {
        drafts_.push_back(SubtitleEditDraft::fromCue(cue));
        originals_.insert(cue.id, cue);
    }
}

std::optional<int> EditSession::rowOf(const QString& id) const
{
    const auto found = std::ranges::find(drafts_, id, &SubtitleEditDraft::id);
    return found == drafts_.end() ? std::nullopt : std::optional(int(found - drafts_.begin()));
}

const Cue* EditSession::originalOf(const QString& id) const
{
    const auto found = originals_.find(id);
    return found == originals_.end() ? nullptr : &*found;
}

int EditSession::filledCount() const
{
    return int(std::ranges::count_if(drafts_, hasText));
}

void EditSession::change(int row, SubtitleEditDraft draft)
{
    const Cue* original = originalOf(draft.id);
    // Compares with the original and not with the previous draft, so putting a text back as it was
    // takes the id off again. It has to come before the draft is moved from.
    if (original ? draft.differsFrom(*original) : hasText(draft))
        changedIds_.insert(draft.id);
    else
        changedIds_.remove(draft.id);
    drafts_[row] = std::move(draft);
}

void EditSession::insertAt(int row)
{
    const Duration start = row > 0 ? endOf(drafts_[row - 1]) : Duration();
    // Entries of insertedEnds_ outlive their rows, so ids are not reused: after __new_1 and
    // __new_2, deleting either still makes the next one __new_3.
    const QString id = "__new_" + QString::number(insertedEnds_.size() + 1);
    insertedEnds_.insert(id, start + kNewRowLength);
    // After a row that ends at 10 s, the new one runs from 10 s to 12 s; at row 0 it runs from 0 s
    // to 2 s.
    drafts_.insert(drafts_.begin() + row, {.id = id,
                                           .startText = formatSubtitleClock(start),
                                           .endText = formatSubtitleClock(start + kNewRowLength)});
}

void EditSession::remove(int row)
{
    // Copied, because erasing the draft destroys its id.
    const QString id = drafts_[row].id;
    drafts_.erase(drafts_.begin() + row);
    if (originalOf(id))
        changedIds_.insert(id);
    else
        changedIds_.remove(id);
}

Duration EditSession::endOf(const SubtitleEditDraft& draft) const
{
    const Cue* original = originalOf(draft.id);
    // A draft that yields no end falls back to the cue's original end, or to the end given at
    // insertion.
    return draft.end().value_or(original ? original->end : insertedEnds_.value(draft.id));
}

}  // namespace vl
