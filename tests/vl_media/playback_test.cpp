/*
 * Drives the mpv playback engine through its own calls on small generated films and tones. Results
 * are read from the snapshots and state signals the engine publishes and, where those could hide a
 * mistake, from the properties of the player underneath. Calls return futures: a test awaits one
 * when its next step depends on it, and leaves it alone to let calls overlap. Whatever the player
 * reports later is polled for. The tests without the fixture create their own engines, because the
 * environment or the lifetime of the engine is what they vary.
 */
#include "support/http_server.h"
#include "support/media.h"
#include "support/test.h"
#include "vl_async/child_process.h"
#include "vl_core/bytes.h"
#include "vl_media/engine/mpv_playback_adapter.h"
#include "vl_media/video/video_surface.h"
#include "vl_platform/folders.h"

#include <QProcess>

#include <sys/stat.h>

namespace vl {
namespace {

using namespace test;

// The engine is declared last and so destroyed first, while the list its signal handler fills and
// the folder with its media still exist. The engine owns the player; the raw pointer dangles once
// the engine is reset.
class Playback : public testing::Test {
protected:
    Playback()
    {
        auto video = std::make_unique<VideoOutput>();
        // The setup refers to the video output itself, which stays where it is when its unique_ptr
        // moves into the engine below. The raw player pointer likewise has to be taken before its
        // owner is moved away.
        auto made = must(MpvPlayer::create(MpvPlaybackAdapter::setupFor(*video)));
        player = made.get();
        engine = std::make_unique<MpvPlaybackAdapter>(std::move(video), std::move(made));
        QObject::connect(engine.get(), &PlaybackEngine::state,
                         [this](const PlaybackState& state) { states.push_back(state); });
    }

    // Waits until length and position are both known, since the future of an open can resolve
    // before the medium has been read. A failed ASSERT leaves only this helper; the test that
    // called it goes on.
    void open(const QString& address, PlaybackEngine::OpenOptions options = {})
    {
        must(await(engine->open(address, std::move(options))));
        ASSERT_TRUE(eventually([&] { return now().duration > 0s && player->status().position; }));
    }

    PlaybackState now() const { return engine->snapshot(); }
    // Asks the player itself, so a test can tell what really took effect from what the engine's
    // snapshot says.
    QString property(const QString& name) { return await(player->get(name)); }

    bool becomes(const QString& name, const QString& value)
    {
        return eventually([&] { return property(name) == value; });
    }

    TempFolder folder;
    std::vector<PlaybackState> states;
    MpvPlayer* player;
    std::unique_ptr<PlaybackEngine> engine;
};

TEST_F(Playback, OpensPausedAtTheStartPlaysToTheEndAndBeginsAgain)
{
    // A leading dash, a colon and a space could make the name pass for an option or a protocol.
    // Starting at 3 of 4 seconds leaves one second to play to the end.
    open(makeVideo(folder, "-a: b.mp4", {.seconds = 4}), {.start = 3s});
    EXPECT_FALSE(now().playing);
    EXPECT_NEAR(toSeconds(now().position), 3, 0.11);
    EXPECT_EQ(now().videoTracks.at(0).width, 160);

    must(await(engine->play()));
    ASSERT_TRUE(eventually([&] { return !now().playing; }));
    // At the end the position stays near the end instead of falling back to zero.
    EXPECT_GT(now().position, 3500ms);
    EXPECT_FALSE(now().buffering);

    // Playing again after the end starts over: a position below 3 s also shows that the start
    // option of the open is not applied a second time.
    must(await(engine->play()));
    ASSERT_TRUE(eventually([&] { return now().position > 0s && now().position < 3s; }));
    must(await(engine->pause()));
    EXPECT_EQ(property("pause"), "yes");
    EXPECT_FALSE(now().playing || now().buffering || now().error);
}

TEST_F(Playback, ASeekReportsASteadyPositionEvenBeforeTheMediumIsReady)
{
    // Neither call is awaited, so the first seek may arrive while the file is still being opened.
    engine->open(makeVideo(folder, "a.mkv", {.seconds = 60}), {});
    engine->play();
    for (const Duration target : {40s, 10s}) {
        must(await(engine->seek(target)));
        // Only states sent after the seek has finished are judged. They may lie from 0.25 s before
        // the target to 4.25 s after it, so on the way back to 10 s a leftover position near 40 s
        // would fail.
        states.clear();
        ASSERT_TRUE(eventually([&] { return now().position > target + 500ms; }));
        for (const PlaybackState& state : states)
            EXPECT_NEAR(toSeconds(state.position - target), 2, 2.25);
    }
}

TEST_F(Playback, APausedSeekInSoundAloneStaysAtItsTargetUntilItPlays)
{
    open(makeTone(folder, "a.wav", 20s));
    must(await(engine->seek(9s)));
    // The player's own clock leaves the target by the output's buffer a moment after it arrives.
    (void)eventually([&] { return abs(player->status().position.value_or(9s) - 9s) > 20ms; }, 2s);
    // Exact on purpose: the snapshot has to hold the target even when the player's clock has
    // drifted away from it. The wait above drops its result because the drift need not happen.
    EXPECT_EQ(now().position, 9s);
    must(await(engine->play()));
    ASSERT_TRUE(eventually([&] { return now().position > 9500ms; }));
}

TEST_F(Playback, ALoopWrapsOverItsWholeLengthOnVideoAndOnAudioAlone)
{
    must(await(engine->setDesync()));
    for (const QString& medium : {makeVideo(folder, "a.mp4"), makeTone(folder, "a.mp3", 6s)}) {
        open(medium, {.start = 1s});
        must(await(engine->setLoopRange(LoopRange{1s, 3s})));
        std::vector<Duration> wrappedAt;
        Duration last = 1s;
        // As the context of the connection it ends the connection with each round. It is declared
        // after the variables the handler writes to, so it is gone before they are.
        const QObject listener;
        QObject::connect(engine.get(), &PlaybackEngine::state, &listener, [&](const auto& state) {
            EXPECT_GE(state.position, 1s);
            EXPECT_LT(state.position, 3s);
            // Only a fall of more than 250 ms counts as a wrap: from 2.9 s to 1 s does, a small
            // correction backwards does not.
            if (state.position < last - 250ms)
                wrappedAt.push_back(last);
            last = state.position;
        });
        engine->play();
        ASSERT_TRUE(eventually([&] { return wrappedAt.size() >= 2; }));
        // A wrap from 1.5 s would mean that the loop had been cut short of its end at 3 s.
        EXPECT_THAT(wrappedAt, testing::Each(testing::Gt(2s)));
    }
}

TEST_F(Playback, ThePictureRunsFreeOnlyWhileALoopPlaysInDesyncMode)
{
    // Without a sound track the mode follows each call at once, so the property can be compared
    // directly.
    open(makeVideo(folder, "a.mp4", {.seconds = 60, .audio = {}}));
    engine->play();
    engine->setLoopRange(LoopRange{0s, 50s});
    EXPECT_EQ(property("video-sync"), "audio");
    must(await(engine->setDesync()));
    EXPECT_EQ(property("video-sync"), "desync");
    engine->setLoopRange(std::nullopt);
    EXPECT_EQ(property("video-sync"), "audio");

    // Desync mode is not set again, so it has to outlast the open. With sound the switch comes
    // later: the first reading still gives the old mode, and the new one has to be polled for.
    open(makeVideo(folder, "b.mp4", {.seconds = 60}));
    engine->setLoopRange(LoopRange{0s, 50s});
    engine->play();
    EXPECT_EQ(property("video-sync"), "audio");
    EXPECT_TRUE(becomes("video-sync", "desync"));
}

TEST_F(Playback, SettingsReachThePlayerAndOnlyTheTracksEndWithTheMedium)
{
    const QString film = makeVideo(folder, "a.mkv", {.audio = {{440, "eng"}, {880, "jpn"}}});
    // Colon and comma are separators in mpv's option lists, so a name passed on unescaped would be
    // split into several files. The two tracks of the film and this one make three.
    open(film, {.externalAudio = makeTone(folder, "x:y,z.wav", 6s)});
    ASSERT_EQ(now().audioTracks.size(), 3);
    EXPECT_EQ(now().audioTracks[1].language, "jpn");

    must(await(engine->setAudioTrack("2")));
    must(await(engine->setVideoTrack("1")));
    // An eighth of a second has an exact binary form, which lets the property be compared with ==
    // further down.
    must(await(engine->setAudioDelay(-125ms)));
    must(await(engine->setRate(1.5)));
    // Read back below as 100: the engine's scale is not the player's percentage, and a value
    // beyond its top ends at full volume.
    must(await(engine->setVolume(7)));
    EXPECT_EQ(now().selectedAudioTrackId, "2");
    EXPECT_EQ(property("current-tracks/audio/lang"), "jpn");
    EXPECT_EQ(property("volume").toDouble(), 100);

    // The second open brings back the film's own two tracks and its first language, while delay
    // and speed stay as they were set.
    open(film);
    EXPECT_EQ(now().audioTracks.size(), 2);
    EXPECT_FALSE(now().selectedAudioTrackId);
    EXPECT_EQ(property("current-tracks/audio/lang"), "eng");
    EXPECT_EQ(property("audio-delay").toDouble(), -0.125);
    EXPECT_EQ(property("speed").toDouble(), now().rate);
}

TEST_F(Playback, RefusesWhatMakesNoSenseAndEverythingOnceDisposed)
{
    // Nothing is open here, yet the negative position gets its own message: the sign is checked
    // before the state of the player. Likewise a loop of no length is refused, as B has to be
    // later than A.
    EXPECT_THAT(await(engine->seek(-1us)), FailsWith("跳转位置不能为负"));
    EXPECT_THAT(await(engine->seek(1s)), FailsWith("跳转失败"));
    EXPECT_THAT(await(engine->setRate(0)), FailsWith("播放速率必须大于 0"));
    EXPECT_THAT(await(engine->setLoopRange(LoopRange{1s, 1s})), FailsWith("B 点必须晚于 A 点"));
    EXPECT_THAT(await(engine->setAudioTrack("9")), FailsWith("找不到音轨 #9"));
    EXPECT_THAT(await(engine->screenshot()), FailsWith("当前没有可截取的画面"));

    await(engine->dispose());
    // Disposing a second time has to complete as well.
    await(engine->dispose());
    // Cleared after disposal, so that the check at the end catches any state that a refused call
    // still publishes.
    states.clear();
    EXPECT_THAT(await(engine->open("a.mp4", {})), FailsWith("播放器已释放"));
    EXPECT_THAT(await(engine->play()), FailsWith("播放器已释放"));
    EXPECT_TRUE(states.empty());
}

TEST_F(Playback, AnUnreadableFileIsAnErrorThatTheNextOpenClears)
{
    const QString film = makeVideo(folder, "a.mp4");
    for (const QString& path : {folder.path("missing.mp4"), folder.write("text.mp4", "no film"),
                                folder.write("cut.mp4", contentOf(film).left(2000))}) {
        // The open itself succeeds for all three files, the absent one included; the failure
        // arrives afterwards, in the snapshot and in the player's status.
        must(await(engine->open(path, {})));
        EXPECT_TRUE(eventually([&] { return now().error && player->status().failed; }));
    }
    open(film);
    EXPECT_FALSE(now().error);
}

// A film whose index lies at its end cannot be read from the start of a server that tells neither
// its length nor ranges; the stream proxy has read it whole by then, and answers ranges.
TEST_F(Playback, AStreamThatFailsBeforeItPlaysIsOpenedOnceMore)
{
    // Larger than what the player keeps of a stream to seek back in.
    ffmpeg({"-f", "lavfi", "-i", "testsrc=d=4:s=320x240:r=25,noise=alls=60:allf=t", "-c:v",
            "libx264", "-b:v", "8M", folder.path("a.mp4")});
    const QByteArray film = contentOf(folder.path("a.mp4"));
    // The test rests on these two conditions. A smaller film, or one with its index in front,
    // could play from the first reading, and the second open would never be needed.
    ASSERT_GT(film.size(), 3 * kMiB);
    ASSERT_GT(film.indexOf("moov"), film.indexOf("mdat"));
    HttpServer server;
    int gets = 0;
    server.route("/a.mp4", [&](HttpExchange* exchange) -> Task<> {
        // Refusing HEAD keeps the length from being learnt before the first GET, which does not
        // tell it either.
        if (exchange->isHead())
            co_return exchange->respond(405);
        if (++gets == 1) {
            exchange->start(200, {{"content-type", "video/mp4"}}, std::nullopt);
            co_await exchange->write(film);
            co_return exchange->finish();
        }
        if (const auto range = exchange->startRanged(film.size(), "video/mp4"))
            co_await exchange->write(film.mid(range->first, range->size()));
    });
    // Played at once, as the session does, before the first reading has failed.
    must(await(engine->open(server.url("/a.mp4"), {})));
    must(await(engine->play()));
    ASSERT_TRUE(eventually([&] { return now().position > 1s; }));
    EXPECT_TRUE(now().playing);
    EXPECT_FALSE(now().error);

    // Once only: a stream that cannot be had fails, says so, and nothing asks for it after that.
    must(await(engine->open(server.url("/gone.mp4"), {})));
    // Two requests are the first attempt and the single repeat. The count is taken again after
    // another film has opened, to catch a late third one.
    ASSERT_TRUE(eventually([&] {
        return player->status().failed && now().error
               && server.requestsFor("/gone.mp4").size() == 2;
    }));
    open(server.url("/a.mp4"));
    EXPECT_EQ(server.requestsFor("/gone.mp4").size(), 2);
}

TEST_F(Playback, ASeekThatTheSourceRefusesIsSaidInTheUsersWords)
{
    const QString film = makeVideo(folder, "a.mkv", {.seconds = 60});
    const QString pipe = folder.path("pipe.mkv");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The start of the film, and then nothing for a while: there is nowhere to seek to.
    QProcess writer;
    // Opening the pipe for writing blocks until the player opens it for reading. The sleep then
    // keeps the write end open, so the player waits for data instead of seeing the end of the
    // file. Because exec replaces the shell, the kill below reaches the sleep itself.
    writer.start("/bin/sh",
                 {"-c", R"(exec > "$1"; head -c 60000 "$0"; exec sleep 60)", film, pipe});
    open(pipe);
    // The seek is accepted; the refusal shows only later, as an error in the snapshot.
    must(await(engine->seek(50s)));
    ASSERT_TRUE(eventually([&] { return now().error.has_value(); }));
    EXPECT_EQ(now().error->message,
              "这个视频的来源不支持跳转；不告知长度的在线文件，读完后重新打开即可跳转");
    writer.kill();
    writer.waitForFinished();
}

TEST_F(Playback, TheSurfaceAndScreenshotsShowTheFrameUprightAndFitted)
{
    const QString wide = makeVideo(folder, "wide.mp4");
    // The streams are copied and only the rotation is noted in the metadata, so turning the
    // picture is left to the player.
    ffmpeg({"-i", wide, "-c", "copy", "-metadata:s:v", "rotate=90", folder.path("tall.mp4")});
    const std::unique_ptr<VideoSurface> surface(engine->videoSurface(nullptr));
    surface->resize(320, 320);
    // In a square of 320 a 16:9 picture is 320 by 180, which leaves (320 - 180) / 2 = 70 pixels on
    // either side; turned, the same numbers swap axes.
    for (const auto& [path, place] : {std::pair{wide, QRect(0, 70, 320, 180)},
                                      {folder.path("tall.mp4"), QRect(70, 0, 180, 320)}}) {
        open(path, {.start = 4s});
        surface->show();
        ASSERT_TRUE(eventually([&] { return secondShownBy(surface->picture()) == 4; }));
        EXPECT_EQ(surface->pictureRect(), place);
        const QImage painted = surface->grab().toImage();
        EXPECT_EQ(secondShownBy(painted), 4);
        // This pixel lies in the margin for both films, which has to be painted black.
        EXPECT_EQ(painted.pixel(5, 5), qRgb(0, 0, 0));

        EXPECT_EQ(secondShownBy(must(await(engine->screenshot()))), 4);
        // Screenshots have the size of the film, 160 by 90 or turned, not that of the surface,
        // which shows it at twice the size.
        EXPECT_EQ(QImage::fromData(must(await(engine->screenshotPng()))).size(), place.size() / 2);
    }
    // The surface has no parent and outlives the engine. It must still paint the last frame, even
    // at a new size.
    engine.reset();
    surface->resize(100, 100);
    EXPECT_EQ(secondShownBy(surface->grab().toImage()), 4);
}

TEST(PlaybackWithoutSound, SaysSoAndPlaysOn)
{
    const TempFolder folder;
    qputenv("VL_AUDIO_OUTPUT", "pulse");  // no server runs for a test
    const auto engine = must(MpvPlaybackAdapter::create());
    for (const QString& medium : {makeTone(folder, "a.mp3", 9s), makeVideo(folder, "a.mp4")}) {
        engine->open(medium, {});
        engine->play();
        // The position has to advance without a sound device, even for a medium that is nothing
        // but sound. The missing device is reported as an issue of its own and not as a playback
        // error.
        ASSERT_TRUE(eventually([&] { return engine->snapshot().position > 500ms; }));
        EXPECT_THAT(engine->snapshot().audioOutputIssue.value_or("").toStdString(),
                    testing::StartsWith("音频设备不可用"));
        EXPECT_FALSE(engine->snapshot().error);
    }
}

TEST(PlaybackWithoutSound, PlayersThatLookForADeviceAtOnceAllPlayAndClose)
{
    const TempFolder folder;
    qunsetenv("VL_AUDIO_OUTPUT");  // each player tries every driver it may use
    const QString film = makeVideo(folder, "a.mp4");
    std::vector<std::unique_ptr<PlaybackEngine>> engines;
    // All four are started before any is waited for, so that their searches for a device overlap.
    for (int n = 0; n < 4; ++n) {
        engines.push_back(must(MpvPlaybackAdapter::create()));
        engines.back()->open(film, {});
        engines.back()->play();
    }
    for (const auto& engine : engines)
        ASSERT_TRUE(eventually([&] { return engine->snapshot().position > 500ms; }));
    for (const auto& engine : engines)
        await(engine->dispose());
}

TEST(PlaybackWithoutSound, TheSoundComesBackWithTheDevice)
{
    const TempFolder folder;
    // Declared before the engine, so the engine is destroyed first.
    Scope soundServer;
    soundServer.start(runProcess(
        {.program = "pulseaudio",
         .arguments = {"-n", "--exit-idle-time=-1", "-L", "module-native-protocol-unix"}}));
    // The process runs before it accepts connections, hence the polling. It was started without
    // its default configuration and has no sink yet, so the player finds a server but no device.
    ASSERT_TRUE(eventually(
        [] { return await(runProcess({.program = "pactl", .arguments = {"info"}})).succeeded(); }));
    qputenv("VL_AUDIO_OUTPUT", "pulse");
    const auto engine = must(MpvPlaybackAdapter::create());
    // Long enough for the film to be still playing at the last check.
    engine->open(makeVideo(folder, "a.mp4", {.seconds = 120}), {});
    engine->play();
    ASSERT_TRUE(eventually([&] { return engine->snapshot().audioOutputIssue.has_value(); }));

    runTool("pactl",
            {"load-module", "module-null-sink", "sink_properties=device.description=Buds-Stereo"});
    // The issue has to clear by itself, with no new open or play.
    ASSERT_TRUE(eventually([&] { return !engine->snapshot().audioOutputIssue; }));
    EXPECT_TRUE(
        eventually([&] { return engine->audioDeviceKey().value_or("").contains(R"(,"buds")"); }));
    // A cleared issue alone does not prove that there is sound; a stream listed by the server
    // does.
    EXPECT_TRUE(
        eventually([] { return !runTool("pactl", {"list", "short", "sink-inputs"}).isEmpty(); }));
    EXPECT_TRUE(engine->snapshot().playing);
}

TEST(PlaybackLifetime, EnginesComeAndGoInTheMiddleOfAnOpen)
{
    const TempFolder folder;
    const QString film = makeVideo(folder, "a.mp4");
    // Four rounds of each kind: the engine is destroyed while its open may still be running, after
    // the open has finished, or after an orderly disposal.
    for (int round = 0; round < 12; ++round) {
        const auto engine = must(MpvPlaybackAdapter::create());
        const Future<Result<>> opened = engine->open(film, {});
        engine->play();
        if (round % 3 > 0)
            must(await(opened));
        if (round % 3 > 1)
            await(engine->dispose());
    }
    // However an engine ended, it may leave no temporary files behind.
    EXPECT_TRUE(QDir(privateTemporaryFolder()).isEmpty());
}

}  // namespace
}  // namespace vl
