/*
 * Drives the playback side of a session against a real engine and real storage: resuming, loops,
 * single cues, audio tracks and audio delay. The fixture opens a generated medium and leaves it
 * paused; opening again destroys the old session first, so whatever survives was kept by the
 * services. Engine and speech analysis answer late, so their results are polled with eventually,
 * while what a controller must know at once is checked directly. Two delay tests build their own
 * engine and core, to name the output devices themselves.
 */
#include "session_fixture.h"
#include "vantrel_player/library/cover_cache.h"
#include "vl_media/engine/mpv_playback_adapter.h"

namespace vl::test {
namespace {

TEST_F(Session, LeavingKeepsThePositionTheVolumeAndACover)
{
    const QString film = filmWithCues();
    open(film);
    seekTo(25s);
    session->volumeRate().setVolume(0.333);
    session->volumeRate().nudgeRate(1);
    session->volumeRate().nudgeRate(1);
    ASSERT_TRUE(eventually([&] { return session->volumeRate().rate() == 1.2; }));
    // Worked out before the next open, which destroys the session that media() belongs to.
    const QString cover = recentCoverPath(services->paths.recentCovers(), session->media().ref.id);

    open(film);
    EXPECT_NEAR(toSeconds(session->displayPosition()), 25, 1);
    EXPECT_EQ(session->volumeRate().volume().level, 0.33);
    EXPECT_EQ(session->volumeRate().rate(), 1.0);
    EXPECT_TRUE(eventually([&] { return QFile::exists(cover); }));

    // One second before the end of a 60 s film counts as finished, so the next opening starts near
    // the beginning.
    seekTo(59s);
    open(film);
    EXPECT_LT(session->displayPosition(), 10s);
}

TEST_F(Session, TheSentenceLoopWrapsFollowsCalibrationAndMovesOn)
{
    open(filmWithCues());
    LoopController& loops = session->loops();
    // 11.5 s lies in the second cue, but its sentence starts with the first: the loop runs from 10
    // s to 12 s plus a 120 ms tail, while the notice quotes just the cue at the position.
    seekTo(11500ms);
    loops.toggleSentenceLoop();
    EXPECT_TRUE(noticed("逐句复读：I will follow."));
    EXPECT_EQ(loops.loopStart(), 10s);
    EXPECT_EQ(loops.loopEnd(), 12120ms);

    session->transport().togglePlayback();
    // Playback began in cue 1, so cue 0 becomes active only by wrapping back from the loop's end.
    ASSERT_TRUE(eventually([&] { return session->timeline().activeCueIndex() == 0; }));
    EXPECT_EQ(loops.loopStart(), 10s);
    await(session->transport().pause());

    EXPECT_EQ(session->transport().nextSentence(), cue(2));
    EXPECT_EQ(loops.loopStart(), 20s);
    await(session->transport().pause());
    // No cue lies at 50 s: the mode stays on, but the loop has no bounds there.
    seekTo(50s);
    EXPECT_EQ(loops.loopMode(), LoopMode::Sentence);
    EXPECT_EQ(loops.loopStart(), std::nullopt);

    // The first cue would now start at 10 s − 10.5 s = −0.5 s, so its loop start is held at 0 s.
    await(session->calibrator().setSubtitleOffsetFor(session->timeline().track()->id, -10500ms));
    EXPECT_TRUE(noticed("字幕偏移 −00:10.500"));
    session->transport().jumpToCue(cue(0), false);
    EXPECT_EQ(loops.loopStart(), 0s);
    loops.toggleSentenceLoop();
    EXPECT_EQ(loops.loopMode(), LoopMode::None);
}

TEST_F(Session, AnAbLoopOrdersItsPointsAndEndsWithASeekOutside)
{
    open(filmWithCues());
    seekTo(20s);
    // Two points at the same position make no loop. The refused second call keeps the first point,
    // so the later call at 10 s pairs with 20 s and the earlier of the two becomes the start.
    session->loops().setLoopB();
    session->loops().setLoopB();
    EXPECT_TRUE(noticed("AB 区间太短"));
    seekTo(10s);
    session->loops().setLoopB();
    // The points are where the engine landed, which may be an audio frame past the target.
    const auto a = session->loops().loopStart();
    const auto b = session->loops().loopEnd();
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(toSeconds(*a), 10, 0.1);
    EXPECT_NEAR(toSeconds(*b), 20, 0.1);
    EXPECT_TRUE(noticed("AB 循环 " + formatNoticeTime(*a) + " – " + formatNoticeTime(*b)));
    seekTo(15s);
    EXPECT_EQ(session->loops().loopMode(), LoopMode::Ab);
    // The end point itself already counts as outside, so seeking exactly there leaves the loop.
    seekTo(*b);
    EXPECT_TRUE(noticed("已退出 AB 循环：跳到了区间外"));
}

TEST_F(Session, ACuePlayedOnceIsActiveAtOnceAndPausesAtItsEnd)
{
    open(filmWithCues());
    seekTo(40s);
    session->transport().playCueOnce(cue(2));
    EXPECT_EQ(session->timeline().activeCueIndex(), 2);
    // The upper bound matters: the session was paused at 40 s, which would meet the first two
    // conditions before the cue had played.
    ASSERT_TRUE(eventually([&] {
        return !session->state().playing && session->state().position >= 21s
               && session->state().position < 30s;
    }));
}

TEST_F(Session, WithoutSubtitlesSentencesComeFromTheSpeech)
{
    open(makeToneBursts(folder, "talk.wav", 20s, {{4s, 6s}, {10s, 13s}}));
    // 9 s is in the silence between the bursts, so the loop takes the one that follows, at 10 s.
    // Its end is unknown until the sound has been analysed.
    seekTo(9s);
    session->loops().toggleSentenceLoop();
    ASSERT_TRUE(eventually([&] { return session->loops().loopEnd().has_value(); }));
    EXPECT_NEAR(toSeconds(*session->loops().loopStart()), 10, 0.3);

    session->transport().nextSentence();
    EXPECT_TRUE(noticed("后面没有更多句子了"));
    session->transport().previousSentence();
    ASSERT_TRUE(eventually([&] { return session->loops().loopStart() < 5s; }));
    session->loops().toggleSentenceLoop();
    EXPECT_EQ(session->loops().loopMode(), LoopMode::None);
}

// The expected values fit a window of four minutes that begins two minutes before the position:
// 600.9 s − 120 s = 480.9 s, cut to 480 s. Near the end the medium's length decides: 3600.5 s −
// 240 s = 3360.5 s, cut to 56 min.
TEST(AudioSentenceLoop, WindowsStartOnAWholeSecondInsideTheMedium)
{
    const AudioSentenceLoop hour({}, "film", 3600500ms);
    EXPECT_EQ(hour.windowStartFor(60s), 0s);
    EXPECT_EQ(hour.windowStartFor(600900ms), 480s);
    EXPECT_EQ(hour.windowStartFor(59min), 56min);
    EXPECT_EQ(AudioSentenceLoop({}, "film", 0s).windowStartFor(59min), 0s);
}

TEST_F(Session, AChosenAudioLanguageAndDelayCarryOverToTheNextFilm)
{
    open(makeVideo(folder, "a.mkv", {.seconds = 30, .audio = {{440, "jpn"}, {880, "eng"}}}));
    ASSERT_TRUE(eventually([&] { return session->audioTracks().promptAudioTracks(); }));
    await(session->audioTracks().selectAudioTrack("2"));
    EXPECT_TRUE(noticed("已切换音轨：英语"));

    AudioDelayControl& delay = session->audioDelay();
    delay.startAudioDelayCalibration();
    std::vector<int> probes;
    // Answering false each time halves the range towards zero in 25 ms steps, until the
    // calibration ends by itself and audioCalibration() is empty.
    for (; delay.audioCalibration(); delay.reportAudioDelay(false))
        probes.push_back(delay.audioCalibration()->probeMs);
    EXPECT_THAT(probes, testing::ElementsAre(-500, -250, -125, -75, -50, -25));
    // Three steps of 25 ms on top of the calibrated −25 ms give −100 ms.
    delay.nudgeAudioDelay(-3);
    ASSERT_TRUE(eventually([&] { return delay.audioDelay() == -100ms; }));

    // The choice is remembered as a language, not a track number: "eng" was track 2 and now
    // matches "en" on track 3.
    open(makeVideo(folder, "b.mkv", {.audio = {{440, "fre"}, {440, "ger"}, {440, "en"}}}));
    EXPECT_TRUE(eventually([&] { return session->audioTracks().selectedAudioTrackId() == "3"; }));
}

TEST_F(Session, TheDelayFollowsTheOutputDevice)
{
    const auto engine = must(MpvPlaybackAdapter::create());
    SessionCore core(*engine, {});
    AudioDelayControl delay(core, services->storage->settings());
    const auto becomes = [&](Duration value) {
        return eventually([&] { return delay.audioDelay() == value; });
    };
    delay.onAudioDeviceKey("headphones");
    // Delays are limited to one second either way of what is tested here: −5 s becomes −1 s, and
    // that is also what is stored, in milliseconds.
    delay.setAudioDelay(-5s);
    ASSERT_TRUE(becomes(-1s));
    delay.onAudioDeviceKey("speakers");
    ASSERT_TRUE(becomes(0s));
    delay.onAudioDeviceKey("headphones");
    ASSERT_TRUE(becomes(-1s));
    EXPECT_EQ(await(services->storage->settings().readOrNull("playback.audio_delay_by_device")),
              R"({"headphones":-1000})");
}

// The learner's delay may still be on its way to the engine when the first output device becomes
// known, as when a calibration ends just as the film starts: that device keeps it.
TEST_F(Session, TheFirstDeviceKnownKeepsTheDelayBeingSet)
{
    const auto engine = must(MpvPlaybackAdapter::create());
    SessionCore core(*engine, {});
    AudioDelayControl delay(core, services->storage->settings());
    delay.setAudioDelay(-300ms);
    delay.onAudioDeviceKey("headphones");
    // The nudge counts from the delay just set, not from what the engine has reported: −300 + 25 =
    // −275 ms.
    delay.nudgeAudioDelay(1);
    EXPECT_TRUE(eventually([&] { return delay.audioDelay() == -275ms; }));
}

TEST_F(Session, ACollectedWordIsMarkedAndKeepsItsCueInMediaTime)
{
    open(filmWithCues());
    await(session->calibrator().setSubtitleOffsetFor(session->timeline().track()->id, 1s));
    // The card stores 20 s + 1 s offset = 21 s, the time in the medium, and the cue's text without
    // its markup.
    const WordCard card =
        must(await(session->vocabulary().collect({.lemma = "Night", .language = "en"}, cue(2))));
    EXPECT_EQ(card.contexts.at(0).start, 21s);
    EXPECT_EQ(card.contexts.at(0).cueText, "Good night.");
    EXPECT_TRUE(eventually([&] { return session->vocabulary().isCollectedLemma("night"); }));
}

}  // namespace
}  // namespace vl::test
