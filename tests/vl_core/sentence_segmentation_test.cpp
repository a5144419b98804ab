/*
 * Checks how voiced stretches become sentences. A helper paints the stretches onto a minute of
 * activity, and the expected spans show the rules: padding at both ends, joining, merging, cutting
 * and keeping to the window.
 */
#include "vl_core/sentence_segmentation.h"

#include "support/test.h"

namespace vl::test {
namespace {

using Spans = std::vector<SentenceSegment>;

Spans sentencesOf(const Spans& speech, Duration start = 0s, Duration end = 60s)
{
    // 3000 frames of 20 ms make 60 s; a stretch from 1 s to 2 s sets frames 50 to 99.
    SpeechActivity activity{.voiced = std::vector<bool>(3000)};
    for (const auto& [from, to] : speech)
        std::fill(activity.voiced.begin() + from / 20ms, activity.voiced.begin() + to / 20ms, true);
    return segmentSentences(activity, start, end);
}

TEST(SentenceSegmentation, JoinsAcrossBreathsAndMergesScraps)
{
    // Each end is padded by 120 ms. A pause of 320 ms is bridged, and one of 340 ms separates.
    EXPECT_EQ(sentencesOf({{1s, 2s}, {2320ms, 3s}}), (Spans{{880ms, 3120ms}}));
    EXPECT_EQ(sentencesOf({{1s, 2s}, {2340ms, 3s}}), (Spans{{880ms, 2120ms}, {2220ms, 3120ms}}));
    // The outer stretches last only 400 ms each, so they join the sentence between them despite
    // pauses of a second or more.
    EXPECT_EQ(sentencesOf({{1s, 1400ms}, {3s, 4s}, {5s, 5400ms}}), (Spans{{880ms, 5520ms}}));
}

TEST(SentenceSegmentation, CutsLongSpeechEvenlyAndStaysInTheWindow)
{
    // The padded span of 24.24 s is halved at 13 s.
    EXPECT_EQ(sentencesOf({{1s, 25s}}), (Spans{{880ms, 13s}, {13s, 25120ms}}));
    EXPECT_EQ(sentencesOf({{0s, 9s}}, -1s, 5s), (Spans{{0s, 5s}}));
    // Speech that begins just where the window ends gives nothing, though its padding would reach
    // back inside.
    EXPECT_EQ(sentencesOf({{5s, 9s}}, 0s, 5s), Spans{});
}

}  // namespace
}  // namespace vl::test
