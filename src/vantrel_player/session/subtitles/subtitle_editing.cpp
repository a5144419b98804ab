/*
 * Turns cues into text drafts and drafts back into cues, with search and replace in between.
 * buildEditedCues finds a draft's cue by id, checks the times, and carries the former position in
 * the cue's index until sortAndNumber replaces it. Nothing here is stored or shown.
 */
#include "vantrel_player/session/subtitles/subtitle_editing.h"

#include "vl_subtitle_core/subtitle_clock.h"

#include <QHash>

#include <algorithm>

namespace vl {
namespace {

constexpr int kNewCue = -1;

std::optional<QString> timeProblemOf(const SubtitleEditDraft& draft)
{
    if (!draft.hasValidStart())
        return "的开始时间格式不正确";
    if (!draft.hasValidEnd())
        return "的结束时间格式不正确";
    if (!draft.hasValidRange())
        return "的结束时间必须晚于开始时间";
    return std::nullopt;
}

// Needs a draft whose times have been checked, since both are dereferenced. The raw text is
// replaced only if the normalised texts differ, which is how an untouched cue keeps its markup.
Cue edited(Cue cue, const SubtitleEditDraft& draft)
{
    const QString text = normalizeSubtitleEditText(draft.text);
    if (text != normalizeSubtitleEditText(cue.plainText))
        cue.rawText = text;
    cue.plainText = text;
    cue.start = *draft.start();
    cue.end = *draft.end();
    return cue;
}

// The cues come with their former positions as their indexes.
void sortAndNumber(SubtitleEditBuild& build, const QString& trackId)
{
    // Stable, so that cues with equal starts stay in the order of the drafts.
    std::ranges::stable_sort(build.cues, {}, &Cue::start);
    int previous = 0;
    for (int index = 0; Cue & cue : build.cues) {
        // Former positions 0, 2, 1 count as reordered, because 2 comes before 1. Inserted cues are
        // passed over, as they have no former position.
        if (cue.index != kNewCue && std::exchange(previous, cue.index) > cue.index)
            build.reordered = true;
        cue.index = index++;
        cue.id = cueIdFor(trackId, cue.index);
    }
}

}  // namespace

SubtitleEditDraft SubtitleEditDraft::fromCue(const Cue& cue)
{
    return {.id = cue.id,
            .text = cue.plainText,
            .startText = formatSubtitleClock(cue.start),
            .endText = formatSubtitleClock(cue.end)};
}

std::optional<Duration> SubtitleEditDraft::start() const
{
    return parseSubtitleClock(startText);
}

std::optional<Duration> SubtitleEditDraft::end() const
{
    return parseSubtitleClock(endText);
}

bool SubtitleEditDraft::differsFrom(const Cue& cue) const
{
    // A draft shows whole milliseconds, and what it cannot show is no edit.
    using std::chrono::milliseconds;
    // A cue that starts at 1234.6 ms is compared as 1234 ms. Text that is no time counts as a
    // difference.
    return normalizeSubtitleEditText(text) != normalizeSubtitleEditText(cue.plainText)
           || start() != floor<milliseconds>(cue.start) || end() != floor<milliseconds>(cue.end);
}

QString normalizeSubtitleEditText(QString text)
{
    // The pairs go first; otherwise one CR LF would end up as two line feeds.
    return text.replace("\r\n", "\n").replace('\r', '\n').trimmed();
}

std::vector<SubtitleDraftMatch> findSubtitleDraftMatches(std::span<const SubtitleEditDraft> drafts,
                                                         const QString& query)
{
    std::vector<SubtitleDraftMatch> matches;
    const QString wanted = query.trimmed();
    if (wanted.isEmpty())
        return matches;
    for (const SubtitleEditDraft& draft : drafts) {
        qsizetype at = 0;
        while ((at = draft.text.indexOf(wanted, at, Qt::CaseInsensitive)) >= 0) {
            matches.push_back(
                {draft.id, static_cast<int>(at), static_cast<int>(at + wanted.size())});
            // Matches don't overlap: "aa" is found in "aaaa" at 0 and 2, and only once in "aaa".
            at += wanted.size();
        }
    }
    return matches;
}

SubtitleDraftReplaceResult replaceAllInSubtitleDrafts(std::vector<SubtitleEditDraft> drafts,
                                                      const QString& query,
                                                      const QString& replacement)
{
    const auto count = static_cast<int>(findSubtitleDraftMatches(drafts, query).size());
    // A blank query counts nothing and so never reaches the replacing, where an empty search text
    // would match between characters.
    if (count > 0) {
        for (SubtitleEditDraft& draft : drafts)
            draft.text.replace(query.trimmed(), replacement, Qt::CaseInsensitive);
    }
    return {std::move(drafts), count};
}

Result<SubtitleEditBuild> buildEditedCues(std::span<const SubtitleEditDraft> drafts,
                                          std::span<const Cue> cues, const QString& trackId)
{
    // Ids still in here after the loop belong to cues whose row was deleted.
    QHash<QString, int> withoutDraft;
    for (int position = 0; const Cue& cue : cues)
        withoutDraft.insert(cue.id, position++);

    SubtitleEditBuild build;
    for (int row = 0; const SubtitleEditDraft& draft : drafts) {
        ++row;
        const int former = withoutDraft.value(draft.id, kNewCue);
        withoutDraft.remove(draft.id);
        // Blank rows are dropped before the times are checked, so a cleared row with a bad time
        // doesn't fail the build. An inserted row that is blank disappears without being counted.
        if (draft.text.trimmed().isEmpty()) {
            build.emptiedCount += former != kNewCue;
            continue;
        }
        if (const auto problem = timeProblemOf(draft))
            return Err(StorageFailure(QString("第 %1 条字幕").arg(row) + *problem));
        build.cues.push_back(edited(former == kNewCue ? Cue() : cues[former], draft));
        build.cues.back().index = former;
        build.addedCount += former == kNewCue;
    }
    build.removedCount = static_cast<int>(withoutDraft.size());
    sortAndNumber(build, trackId);
    return build;
}

}  // namespace vl
