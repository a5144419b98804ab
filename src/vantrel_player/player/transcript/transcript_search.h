/*
 * Keeps the matches of one query over the whole transcript and answers, for a single cue, which
 * text ranges to highlight.
 */
#pragma once

#include "vantrel_player/player/transcript/match_list.h"
#include "vl_subtitle_core/transcript_search.h"
#include "vl_subtitle_ui/subtitle_paragraph.h"

namespace vl {

// The hits of the transcript's search, as its rows need them.
class TranscriptSearch : public MatchList<TranscriptMatch> {
public:
    void apply(std::span<const Cue> cues, const QString& query)
    {
        assign(findTranscriptMatches(cues, query));
    }

    std::vector<TextRange> hitsIn(int cueIndex) const
    {
        // Relies on the matches being sorted by cue index. For matches in cues 2, 5, 5 and 7,
        // asking for 5 returns two ranges; asking for 6 stops at 7 and returns none.
        const auto hits = std::ranges::lower_bound(all(), cueIndex, {}, &TranscriptMatch::cueIndex);
        std::vector<TextRange> ranges;
        for (auto hit = hits; hit != all().end() && hit->cueIndex == cueIndex; ++hit)
            ranges.push_back({hit->start, hit->end});
        return ranges;
    }

    std::optional<TextRange> currentHitIn(int cueIndex) const
    {
        if (!current() || current()->cueIndex != cueIndex)
            return std::nullopt;
        return TextRange{current()->start, current()->end};
    }
};

}  // namespace vl
