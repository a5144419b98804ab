/*
 * Answers playback queries over cues sorted by start. startedBy and endedBy turn a time into a
 * count that doubles as the position of the next cue; sentenceRangeAt widens a position to its
 * sentence, and the replay methods step between such ranges. The cues do not change after the
 * constructor has sorted them.
 */
#include "vl_subtitle_core/subtitle_index.h"

namespace vl {
namespace {

constexpr Duration kLookAhead = 40ms;
constexpr Duration kJoinGap = 350ms;
constexpr int kSentenceLength = 4;
constexpr QStringView kContinuationMarks = u",，、;；:：";
constexpr QStringView kClosingMarks = u"\"'”’」』）)]】》";

// Trailing spaces and closing quotes or brackets are passed over, so a cue ending in a comma and a
// quote still continues.
bool continuesIntoNext(const Cue& cue)
{
    QStringView text = cue.plainText;
    while (!text.isEmpty() && (text.back().isSpace() || kClosingMarks.contains(text.back())))
        text.chop(1);
    return !text.isEmpty() && kContinuationMarks.contains(text.back());
}

bool areOneSentence(const Cue& cue, const Cue& next)
{
    // Once either cue has a group, punctuation no longer counts; a grouped and an ungrouped cue
    // are not joined.
    if (cue.groupId || next.groupId)
        return cue.groupId == next.groupId;
    const bool speakerChanges = cue.actor && next.actor && cue.actor != next.actor;
    // Overlapping cues give a negative gap, which passes.
    return continuesIntoNext(cue) && !speakerChanges && next.start - cue.end <= kJoinGap;
}

}  // namespace

SubtitleIndex::SubtitleIndex(std::vector<Cue> cues) : cues_(std::move(cues))
{
    // startedBy searches by halves and needs this order.
    if (!std::ranges::is_sorted(cues_, {}, &Cue::start))
        std::ranges::stable_sort(cues_, {}, &Cue::start);
}

std::optional<int> SubtitleIndex::activeIndexAt(Duration time) const
{
    const int coming = startedBy(time);
    // With one cue ending at 2.050 s and the next starting at 2.030 s, 2.000 s already gives the
    // next.
    if (coming < count() && cues_[coming].start - time <= kLookAhead)
        return coming;
    return indexAt(time);
}

std::optional<int> SubtitleIndex::indexAt(Duration time) const
{
    // An earlier cue that is still running under the latest one is not considered.
    const int latest = startedBy(time) - 1;
    return latest >= 0 && cues_[latest].contains(time) ? std::optional(latest) : std::nullopt;
}

SentenceRange SubtitleIndex::sentenceRangeAt(int position) const
{
    // `at` is the range check that sentenceAfter and sentenceBefore rely on too. Merged cues have
    // no length limit.
    const int mostCues = cues_.at(position).groupId ? count() : kSentenceLength;
    int first = position;
    int last = position;
    const auto hasRoom = [&] { return last - first + 1 < mostCues; };
    // Backward comes first and can use up the room: in a long chain of commas, position 5 gives 2
    // to 5, and position 6 gives 3 to 6.
    while (first > 0 && hasRoom() && areOneSentence(cues_[first - 1], cues_[first]))
        --first;
    while (last + 1 < count() && hasRoom() && areOneSentence(cues_[last], cues_[last + 1]))
        ++last;
    return {first, last};
}

std::optional<Cue> SubtitleIndex::sentenceAfter(int position) const
{
    // In a long chain of commas the following sentence reaches back into this one, so the step
    // goes to the cue after this one's last, not to that sentence's first.
    const SentenceRange current = sentenceRangeAt(position);
    // With cues 0 and 1 both at 1 s and cue 2 at 4 s, unjoined, the step from 0 passes over 1 and
    // returns 2.
    for (int next = current.last + 1; next < count(); next = sentenceRangeAt(next).last + 1) {
        if (!beginTogether(next, current.first))
            return cues_[next];
    }
    return std::nullopt;
}

std::optional<Cue> SubtitleIndex::sentenceBefore(int position) const
{
    const int current = sentenceRangeAt(position).first;
    for (int first = current; first > 0;) {
        first = sentenceRangeAt(first - 1).first;
        if (!beginTogether(first, current))
            return cues_[first];
    }
    return std::nullopt;
}

std::optional<Cue> SubtitleIndex::nextForReplay(Duration time) const
{
    if (const auto position = indexAt(time))
        return sentenceAfter(*position);
    const int coming = startedBy(time);
    if (coming == count())
        return std::nullopt;
    return cues_[sentenceRangeAt(coming).first];
}

std::optional<Cue> SubtitleIndex::previousForReplay(Duration time) const
{
    if (const auto position = indexAt(time))
        return sentenceBefore(*position);
    if (cues_.empty())
        return std::nullopt;
    // Before any cue has ended, the clamp to 0 leads to the first sentence.
    return cues_[sentenceRangeAt(std::max(endedBy(time) - 1, 0)).first];
}

std::optional<Cue> SubtitleIndex::nextAfter(Duration time) const
{
    const int coming = startedBy(time);
    return coming < count() ? std::optional(cues_[coming]) : std::nullopt;
}

std::optional<Cue> SubtitleIndex::previousBefore(Duration time) const
{
    const int ended = endedBy(time);
    return ended > 0 ? std::optional(cues_[ended - 1]) : std::nullopt;
}

// How many cues start at or before `time`.
int SubtitleIndex::startedBy(Duration time) const
{
    // A cue that starts exactly at `time` counts as started.
    return static_cast<int>(std::ranges::upper_bound(cues_, time, {}, &Cue::start) - cues_.begin());
}

// How many cues in a row, from the first on, end at or before `time`.
int SubtitleIndex::endedBy(Duration time) const
{
    // Ends need not be in order, so this is a plain search that stops at the first cue still to
    // end, even if later ones are over.
    const auto running = std::ranges::find_if(cues_, [&](const Cue& c) { return c.end > time; });
    return static_cast<int>(running - cues_.begin());
}

bool SubtitleIndex::beginTogether(int one, int other) const
{
    return std::chrono::abs(cues_[one].start - cues_[other].start) <= kLookAhead;
}

}  // namespace vl
