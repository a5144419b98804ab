/*
 * Turns voiced frames into loopable segments through a chain of passes. Frames become spans, short
 * spans are merged into neighbours, long ones are cut into equal pieces, and margins are added
 * last. The order matters: merging can make a span long enough to need cutting, and the margins
 * must see the final cuts. The passes rely on spans that are sorted, do not overlap and are not
 * empty.
 */
#include "vl_core/sentence_segmentation.h"

namespace vl {
namespace {

constexpr Duration kFrame = 20ms;
constexpr Duration kJoinGap = 320ms;
constexpr Duration kShortSpan = 500ms;
constexpr Duration kLongSpan = 12s;
constexpr Duration kMargin = 120ms;

using Spans = std::vector<SentenceSegment>;

Duration lengthOf(const SentenceSegment& span)
{
    return span.end - span.start;
}

// The voiced stretches inside `window`, with the gaps of a breath closed.
Spans voicedSpans(const SpeechActivity& activity, Duration start, SentenceSegment window)
{
    Spans spans;
    for (const bool voiced : activity.voiced) {
        // Clips the frame to the window; one wholly outside ends up with start >= end and is
        // skipped below.
        const SentenceSegment frame{std::max(start, window.start),
                                    std::min(start + kFrame, window.end)};
        start += kFrame;
        if (!voiced || frame.start >= frame.end)
            continue;
        // The gap must exceed kJoinGap: 16 silent frames (320ms) are bridged, 17 (340ms) start a
        // new span.
        if (spans.empty() || frame.start - spans.back().end > kJoinGap)
            spans.push_back(frame);
        else
            spans.back().end = frame.end;
    }
    return spans;
}

Spans mergeShort(const Spans& spans)
{
    Spans merged;
    for (const SentenceSegment& span : spans) {
        // A short span joins the one before it, whatever the gap. The first has none before it and
        // is kept for now.
        if (merged.empty() || lengthOf(span) >= kShortSpan)
            merged.push_back(span);
        else
            merged.back().end = span.end;
    }
    // If the first span is still short, it joins the next one. A lone short span stays as it is.
    if (merged.size() > 1 && lengthOf(merged.front()) < kShortSpan) {
        merged[1].start = merged.front().start;
        merged.erase(merged.begin());
    }
    return merged;
}

Spans splitLong(const Spans& spans)
{
    Spans pieces;
    for (const SentenceSegment& span : spans) {
        // Rounds up: 25s gives 3 pieces, exactly 12s gives 1. Spans are never empty here, so
        // `count` is at least 1 and can divide.
        const std::int64_t count = (lengthOf(span) + kLongSpan - 1us) / kLongSpan;
        const Duration length = lengthOf(span) / count;
        for (std::int64_t i = 0; i < count; ++i)
            pieces.push_back({span.start + i * length, span.start + (i + 1) * length});
        // The division drops fractions of a microsecond, so the last piece is set to the true end:
        // 3 * 8333333us falls 1us short of 25s.
        pieces.back().end = span.end;
    }
    return pieces;
}

// Neighbours whose margins would overlap meet in the middle of their gap.
Spans addMargins(const Spans& spans, SentenceSegment window)
{
    Spans segments;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        SentenceSegment segment{std::max(spans[i].start - kMargin, window.start),
                                std::min(spans[i].end + kMargin, window.end)};
        // Separate spans lie more than kJoinGap apart, which exceeds two margins, so this applies
        // to the pieces of a cut span. Their gap is zero, and both keep the cut as their border.
        if (i > 0 && segment.start < segments.back().end)
            segment.start = segments.back().end = (spans[i - 1].end + spans[i].start) / 2;
        segments.push_back(segment);
    }
    return segments;
}

}  // namespace

std::vector<SentenceSegment> segmentSentences(const SpeechActivity& activity, Duration start,
                                              Duration end)
{
    // Only the window is held at zero. The frames still count from the given `start`, so with
    // -100ms the first five fall away and the rest keep their times.
    const SentenceSegment window{std::max(start, Duration::zero()), end};
    return addMargins(splitLong(mergeShort(voicedSpans(activity, start, window))), window);
}

}  // namespace vl
