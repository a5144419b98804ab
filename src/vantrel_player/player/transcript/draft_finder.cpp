/*
 * Searches the drafts of an EditSession and writes replacements back through its change(), which
 * keeps the record of changed rows right. Matches name a draft by id, and the row is looked up
 * when it is needed. After drafts change elsewhere, refresh() has to run before the matches are
 * used again, for their offsets belong to the old text.
 */
#include "vantrel_player/player/transcript/draft_finder.h"

namespace vl {

std::optional<int> DraftFinder::currentRow() const
{
    return matches_.current() ? edit_.rowOf(matches_.current()->draftId) : std::nullopt;
}

void DraftFinder::find(const QString& query)
{
    query_ = query;
    matches_.assign(findSubtitleDraftMatches(edit_.drafts(), query_));
}

void DraftFinder::refresh()
{
    matches_.assign(findSubtitleDraftMatches(edit_.drafts(), query_), matches_.cursor());
}

void DraftFinder::replaceCurrent(const QString& replacement)
{
    const auto row = currentRow();
    if (!row)
        return;
    const SubtitleDraftMatch hit = *matches_.current();
    SubtitleEditDraft draft = edit_.drafts()[*row];
    draft.text.replace(hit.start, hit.end - hit.start, replacement);
    edit_.change(*row, std::move(draft));

    // Hits inside the replacement are passed, or "cat" to "cats" would never get any further.
    auto found = findSubtitleDraftMatches(edit_.drafts(), query_);
    // Replacing the first "cat" of "cat cat" with "cats" leaves hits at 0 and 5. The one at 0
    // starts before 0 + 4, so next goes from 0 to 1.
    int next = matches_.cursor();
    while (next < std::ssize(found) && found[next].draftId == hit.draftId
           && found[next].start < hit.start + replacement.size())
        ++next;
    // When no hits are left, assign() turns this 0 into -1.
    const int cursor = next < std::ssize(found) ? next : 0;
    matches_.assign(std::move(found), cursor);
}

int DraftFinder::replaceAll(const QString& replacement)
{
    auto replaced = replaceAllInSubtitleDrafts(edit_.drafts(), query_, replacement);
    for (int row = 0; row < edit_.rowCount(); ++row) {
        // Rows that stay equal are skipped. The index pairs the two lists, so both must keep the
        // same order.
        if (replaced.drafts[row] != edit_.drafts()[row])
            edit_.change(row, std::move(replaced.drafts[row]));
    }
    refresh();
    return replaced.count;
}

}  // namespace vl
