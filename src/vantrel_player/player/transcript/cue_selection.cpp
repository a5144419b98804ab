/*
 * Works out how cues relate as neighbours: where one sits in its merged run, and whether the
 * picked ones can be merged or split. Positions are indexes into the span passed in, so they must
 * be valid for that same list of cues.
 */
#include "vantrel_player/player/transcript/cue_selection.h"

#include <algorithm>

namespace vl {

std::optional<GroupMark> groupMarkOf(std::span<const Cue> cues, int position)
{
    const auto& group = cues[position].groupId;
    if (!group)
        return std::nullopt;
    // With group ids A, B, B, B and position 2, first goes back to 1 and end goes on to 4, which
    // gives index 2 of 3.
    int first = position;
    while (first > 0 && cues[first - 1].groupId == group)
        --first;
    int end = position + 1;
    while (end < std::ssize(cues) && cues[end].groupId == group)
        ++end;
    if (end - first < 2)
        return std::nullopt;
    return GroupMark{.index = position - first + 1, .count = end - first};
}

QString SelectionSummary::message() const
{
    if (cues.empty())
        return "点选相邻字幕，合并后逐句循环会整句播放";
    const QString picked = "已选 " + QString::number(cues.size());
    if (!adjacent)
        return picked + " 条 · 只能合并相邻的字幕";
    return picked + (wholeSentence ? " 条 · 当前已是一整句" : " 条 · 合并后按一整句播放");
}

void CueSelection::toggle(int position)
{
    // erase() answers 0 for a position that was not picked, and then it is added.
    if (!positions_.erase(position))
        positions_.insert(position);
}

SelectionSummary CueSelection::summary(std::span<const Cue> cues) const
{
    SelectionSummary summary;
    if (positions_.empty())
        return summary;
    for (const int position : positions_)
        summary.cues.push_back(cues[position]);
    // The set is sorted and has no duplicates, so its span equals its size just when there are no
    // gaps: 4, 5, 6 span 3 and count 3, while 4 and 6 span 3 but count 2.
    summary.adjacent = *positions_.rbegin() - *positions_.begin() + 1 == std::ssize(positions_);
    const auto& group = summary.cues.front().groupId;
    // Without the test of group, neighbours that have no group would compare equal and pass for
    // one sentence.
    summary.wholeSentence =
        summary.canMerge() && group
        && std::ranges::all_of(summary.cues, [&](const Cue& cue) { return cue.groupId == group; });
    return summary;
}

}  // namespace vl
