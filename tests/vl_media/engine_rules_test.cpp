/*
 * Checks the small rules around playback that need neither a player nor a sound device: loop
 * jumps, positions reported after a seek, remembered track lists, device keys and error texts.
 * Positions and instants are passed in as values, so limits are tried to the millisecond without
 * waiting.
 */
#include "support/test.h"
#include "vl_media/engine/mpv_playback_adapter.h"

namespace vl {
namespace {

TEST(LoopEngine, JumpsAtTheEndLessTheLeadAndWellBeforeTheStart)
{
    struct Case {
        Duration end;
        Duration position;
        bool jumps;
    };
    for (const auto& [end, position, jumps] : std::vector<Case>{{12s, 11940ms, true},
                                                                {12s, 11939ms, false},
                                                                {10120ms, 10119ms, false},
                                                                {10120ms, 10120ms, true},
                                                                {12s, 9750ms, false},
                                                                {12s, 9749ms, true}}) {
        // One point makes no loop. After the second, earlier point the loop runs from 10 s to
        // `end`. It jumps 60 ms before 12 s, but a loop of 120 ms runs to its very end. A position
        // up to 250 ms before the start is left to play on and is shown as the start; from 251 ms
        // it jumps.
        LoopEngine loop;
        loop.setPointB(end);
        EXPECT_FALSE(loop.seekTargetFor(position));
        loop.setPointB(10s);
        EXPECT_EQ(loop.seekTargetFor(position) == 10s, jumps) << position.count();
        EXPECT_EQ(loop.settled(9750ms), 10s);
        EXPECT_EQ(loop.settled(9749ms), 9749ms);
    }
}

TEST(SeekPin, DropsStaleReportsUntilArrivalOrForASecond)
{
    const SeekPin::Instant start;
    SeekPin pin;
    pin.set(60s, start);
    EXPECT_FALSE(pin.accept(10s, false, start + 999ms));
    EXPECT_EQ(pin.target(start + 999ms), 60s);
    // 200 ms short of the target counts as arrival, and arrival while playing lets go of the pin.
    EXPECT_TRUE(pin.accept(59800ms, false, start));
    EXPECT_FALSE(pin.isSet());

    pin.set(60s, start);
    EXPECT_TRUE(pin.accept(10s, false, start + 1s));
}

TEST(SeekPin, APausedPlayerShowsTheTargetItArrivedAtUntilItPlays)
{
    const SeekPin::Instant start;
    SeekPin pin;
    pin.set(9s, start);
    EXPECT_FALSE(pin.accept(2s, true, start));
    EXPECT_TRUE(pin.accept(8850ms, true, start + 50ms));
    EXPECT_EQ(pin.target(start + 1h), 9s);

    // Playing on starts a last second for the pin. Once that has run out, a second resume does not
    // bring it back.
    pin.resume(start + 1h);
    EXPECT_EQ(pin.target(start + 1h + 999ms), 9s);
    EXPECT_FALSE(pin.target(start + 1h + 1s));
    pin.resume(start + 2h);
    EXPECT_FALSE(pin.target(start + 2h));

    pin.set(9s, start);
    EXPECT_TRUE(pin.accept(8850ms, false, start));
    EXPECT_FALSE(pin.isSet());
}

TEST(TrackMemory, KeepsTheFullestListThroughAnEmptyOne)
{
    AudioTrackMemory memory;
    memory.remember({{.id = "1"}, {.id = "2"}, {.id = "3"}});
    memory.remember({{.id = "1"}, {.id = "2"}});
    // The latest list that is not empty is the answer, but tracks of the fuller one can still be
    // found, and the empty list brings all three back.
    EXPECT_EQ(memory.resolve().size(), 2);
    EXPECT_TRUE(memory.find("3"));
    memory.remember({});
    EXPECT_EQ(memory.resolve().size(), 3);
    EXPECT_FALSE(memory.find("4"));
}

TEST(AudioDevices, TheProfilesOfOneDeviceShareAKey)
{
    const std::vector<AudioDevice> devices{{"auto", "Autoselect device"},
                                           {"pulse/a", "耳机 (BT-200 Stereo)"},
                                           {"pulse/b", "耳机 (BT-200 Hands-Free AG Audio)"},
                                           {.name = "alsa"}};
    // The two headset entries fold into one lower-case label, cut before the words that differ. A
    // device without a description goes by its name, and "auto" alone gives no key.
    EXPECT_EQ(deviceKeyFor("auto", devices), R"(["auto","alsa","耳机 (bt-200"])");
    EXPECT_EQ(deviceKeyFor("pulse/a", devices), deviceKeyFor("pulse/b", devices));
    EXPECT_NE(deviceKeyFor("pulse/a", devices), deviceKeyFor("auto", devices));
    EXPECT_FALSE(deviceKeyFor("auto", {devices.front()}));
    EXPECT_EQ(logicalDeviceLabel("耳机 (Stereo)"), "耳机 (stereo)");
}

TEST(AudioRecovery, TellsADeviceFailureFromOtherErrors)
{
    EXPECT_TRUE(classifyAudioOutputIssue("Could not open/initialize audio device -> no sound."));
    EXPECT_TRUE(classifyAudioOutputIssue("Audio output FAILED"));
    // A file name with "audio" in it, beside a word of failure, must not pass for a device fault.
    EXPECT_FALSE(classifyAudioOutputIssue("Failed to open audio.mp3."));
}

}  // namespace
}  // namespace vl
