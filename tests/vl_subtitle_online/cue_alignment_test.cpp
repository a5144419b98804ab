/*
 * Mistimes cues by a known calibration and checks that alignment gives that calibration back,
 * either from voiced flags or from a reference track. The same dialogue supplies both sides: one
 * copy becomes speech windows, the other goes through the inverse of the calibration. Input
 * without one clear fit must end in an error marked inconclusive.
 */
#include "vl_subtitle_online/alignment/cue_alignment.h"

#include "support/subtitle_services.h"
#include "support/test.h"

namespace vl::test {
namespace {

constexpr Duration kFilm = 40min;
constexpr Duration kWindow = 2min;

std::vector<SpeechWindow> speechOf(const std::vector<Cue>& spoken)
{
    std::vector<SpeechWindow> windows;
    for (const Duration start : speechWindowStarts(kFilm, kWindow)) {
        // One flag stands for 20 ms, so a window holds 6000. A cue that crosses a window's edge is
        // clamped to it and marks its share in each window it touches.
        std::vector<bool> voiced(kWindow / 20ms);
        for (const Cue& cue : spoken) {
            for (Duration at = std::max(cue.start, start); at < std::min(cue.end, start + kWindow);
                 at += 20ms)
                voiced[(at - start) / 20ms] = true;
        }
        windows.push_back({start, {voiced}});
    }
    return windows;
}

// Cues that linger, and fit `spoken` under `calibration`.
std::vector<Cue> mistimed(std::vector<Cue> spoken, const SubtitleTrack& calibration)
{
    for (Cue& cue : spoken) {
        cue.start = calibration.unproject(cue.start);
        cue.end = calibration.unproject(cue.end + 400ms);
    }
    return spoken;
}

TEST(CueAlignment, FindsTheShiftAndTheStretch)
{
    const auto spoken = dialogueOf(kFilm);
    const auto speech = speechOf(spoken);
    const std::pair<Duration, double> cases[] = {
        {0s, 1}, {-59'300ms, 1.001}, {12'340ms, 25 / 23.976}, {60s, 0.96}};
    for (const auto& [offset, scale] : cases) {
        const auto cues = mistimed(spoken, {.offset = offset, .scaleFactor = scale});
        const SubtitleAlignment found = must(alignToSpeech(cues, speech));
        EXPECT_NEAR(toSeconds(found.offset), toSeconds(offset), 0.03);
        // Over the 40-minute film a scale error of 1e-5 moves the last cue by 24 ms, close to the
        // 30 ms allowed for the offset.
        EXPECT_NEAR(found.scale, scale, 1e-5);
    }
}

TEST(CueAlignment, FollowsAReferenceTrackAsItIsCalibrated)
{
    const auto reference = dialogueOf(5min);
    const auto found =
        must(alignToTrack(mistimed(reference, {.offset = -3s}), {.offset = 1s}, reference));
    // The cues' own shift and the reference's calibration add up: -3 s + 1 s = -2 s.
    EXPECT_EQ(found.offset, -2s);
    EXPECT_EQ(found.method, SubtitleAlignmentMethod::ReferenceTrack);
}

TEST(CueAlignment, IsInconclusiveWithoutOneClearFit)
{
    std::vector<Cue> regular;
    for (Duration at = 0s; at < kFilm; at += 4s)
        regular.push_back({.start = at, .end = at + 2s});
    const auto dialogue = dialogueOf(kFilm);
    // In turn: a different dialogue, cues every 4 s that fit as well after each further 4 s shift,
    // silence, no windows, and no cues.
    for (const auto& found :
         {alignToSpeech(dialogueOf(kFilm, 2), speechOf(dialogue)),
          alignToSpeech(regular, speechOf(regular)), alignToSpeech(dialogue, speechOf({})),
          alignToSpeech(dialogue, {}), alignToSpeech({}, speechOf(dialogue))})
        EXPECT_TRUE(!found && found.error().inconclusive);
}

}  // namespace
}  // namespace vl::test
