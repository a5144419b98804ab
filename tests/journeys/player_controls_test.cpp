#include "journeys/player_journey.h"
#include "vantrel_player/library/ids.h"
#include "vantrel_player/player/stage/video_stage.h"
#include "vl_media/video/video_surface.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

using PlayerControls = PlayerJourney;

TEST_F(PlayerControls, KeysDriveThePlayerButNotWhileTyping)
{
    PlayerSessionController& player = startPaused(makeVideo(folder, "film.mkv", {.seconds = 60}));
    EXPECT_TRUE(appears("容器里没有字幕轨"));
    player.transport().seekTo(0s);
    press(Qt::Key_Right);
    press(Qt::Key_A);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_B);
    // A seek that has landed is at the next frame.
    const Duration a = player.loops().loopStart().value();
    const Duration b = player.loops().loopEnd().value();
    EXPECT_NEAR(toSeconds(a), 5, 0.2);
    EXPECT_NEAR(toSeconds(b), 15, 0.2);
    EXPECT_TRUE(appears("AB 循环 " + formatNoticeTime(a) + " – " + formatNoticeTime(b)));
    press(Qt::Key_Down);
    EXPECT_TRUE(appears("音量 95%"));
    press(Qt::Key_M);
    EXPECT_TRUE(appears("已静音"));

    click("调整播放速度");
    type("1m.55");
    press(Qt::Key_Return);
    EXPECT_TRUE(appears("1.5x"));
    EXPECT_TRUE(player.volumeRate().volume().muted);
    press(Qt::Key_BracketRight);
    EXPECT_TRUE(appears("1.6x"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(appears("循环已关闭"));
    press(Qt::Key_Space);
    EXPECT_TRUE(appears("暂停"));
    click("播放或暂停");
    EXPECT_TRUE(appears("播放"));
}

TEST_F(PlayerControls, ThePointerPreviewsSeeksAndSetsTheVolume)
{
    folder.write("film.srt",
                 "1\n00:00:28,000 --> 00:00:34,000\nThe quick brown fox 跳过了懒狗。\n");
    PlayerSessionController& player = startPaused(makeVideo(folder, "film.mkv", {.seconds = 61}));
    QWidget* bar = waitForWidget("seek-bar");
    hover(bar);
    QWidget* card = waitForWidget("hover-preview");
    EXPECT_TRUE(
        eventually([&] { return secondShownBy(card->grab({0, 0, 176, 99}).toImage()) == 30; }));
    drag(bar, {20, 13}, bar->rect().center());
    EXPECT_NEAR(toSeconds(player.displayPosition()), 30.5, 0.2);
    click("逐句");
    hover(bar);
    waitForWidget("hover-preview");
    screenshot("player-preview");

    hover(waitForWidget("音量"));
    turnWheel(waitForWidget("volume-slider"), -2);
    EXPECT_TRUE(appears("90"));
    screenshot("player-volume");
    click("音量");
    EXPECT_TRUE(appears("取消静音"));
    click("说明");
    EXPECT_TRUE(appears("逐句复读"));
    screenshot("player-help");
    press(Qt::Key_Escape);
    click("首页");
    EXPECT_TRUE(eventually([&] { return navigator().depth() == 1; }));
}

TEST_F(PlayerControls, SeveralDubsAreOfferedOnceAndTheDelayCanBeCalibrated)
{
    const QString film =
        makeVideo(folder, "film.mkv", {.seconds = 30, .audio = {{440, "jpn"}, {880, "eng"}}});
    startPaused(film);
    EXPECT_TRUE(appears("这个视频有多条配音"));
    click("英语");
    EXPECT_TRUE(appears("已切换音轨：英语"));

    click("首页");
    showPlayer(film);
    click("配音");
    click("自动对齐");
    click("声音晚了");
    EXPECT_TRUE(appears("第 2 轮 · 试 -750 ms"));
    screenshot("player-audio");
    click("正好");
    click("声音延后 25 ms");
    EXPECT_TRUE(appears("-725 ms"));
}

TEST_F(PlayerControls, WhatCannotBePlayedSaysSoAndLeadsBack)
{
    start();
    showPlayer(folder.path("gone.mkv"));
    EXPECT_TRUE(appears("文件已不存在"));
    screenshot("player-missing");
    press(Qt::Key_Escape);
    ASSERT_TRUE(disappears("打开失败"));

    folder.write("notes.srt", "1\n00:00:00,000 --> 00:00:30,000\nA line of no film.\n");
    showPlayer(folder.write("notes.mp4", "This is no film."));
    EXPECT_TRUE(appears("无法播放：内容已损坏、无法访问，或者不是视频和音频"));
    PlayerSessionController* player = findVisible<PlayerPage>(window())->session();
    ASSERT_TRUE(eventually([&] { return player->timeline().activeCue().has_value(); }));
    EXPECT_FALSE(findWidget("A line of no film.", findVisible<VideoStage>(window())));
    const QString why = player->state().error->message;
    EXPECT_EQ(visibleTexts(window()).count(why), 1);  // the panel's, with no status beside it
    EXPECT_TRUE(findWidget("播放") && !findWidget("暂停"));
    screenshot("player-unplayable");
    click("返回");
    EXPECT_TRUE(eventually([&] { return navigator().depth() == 1; }));
}

TEST_F(PlayerControls, APlayerCoveredByAnotherPauses)
{
    start();
    showPlayer(makeVideo(folder, "first.mkv", {.seconds = 100}));
    const PlayerSessionController& first = session();
    showPlayer(makeVideo(folder, "second.mkv"));
    EXPECT_TRUE(eventually([&] { return !first.state().playing; }));
}

// The player loads and plays a film while its subtitle is read: a film left then is let go, and
// neither its engine nor its remembered position reaches the film opened next.
TEST_F(PlayerControls, AFilmLeftBeforeItsSubtitleCameIsLetGoWithItsPositionKept)
{
    start();
    const QString first = makeVideo(folder, "first.mkv", {.seconds = 40});
    Scope locating;
    const OpenedMedia located =
        must(await(services()
                       .mediaLibrary->openPickedInStages({.name = "first", .path = first}, locating)
                       .located));
    await(services().storage->progress().savePosition(located.ref.id, 25s));

    const Promise<Result<OpenedMedia>> opening;
    const Future<> gone = navigator().push(
        new PlayerPage(services(), {.opening = opening.future(), .located = located}));
    // Answered after the page's own look at the remembered position, so its engine is loading.
    await(services().storage->progress().positionFor(located.ref.id));
    navigator().maybePop();
    await(gone);
    opening.resolve(located);

    showPlayer(makeVideo(folder, "second.mkv", {.seconds = 12}));
    EXPECT_LT(session().state().duration, 13s);
    EXPECT_LT(session().state().position, 12s);
    navigator().maybePop();
    EXPECT_TRUE(eventually([&] { return navigator().depth() == 1; }));

    // Where it was left, which is a moment later when it had begun to play.
    const Duration kept =
        must(await(services().storage->progress().positionFor(located.ref.id))).value_or(0s);
    EXPECT_GE(kept, 25s);
    EXPECT_LT(kept, 30s);
    showPlayer(first);
    EXPECT_TRUE(eventually([&] { return session().state().position >= 25s; }));
}

// A film left while its long subtitle is read and stored gives that work up, so that it does not
// hold up the film opened next. The track stays whole, as it was stored before. The store is held
// until the film is left, for on a busy machine it could otherwise end first.
TEST_F(PlayerControls, AFilmLeftWhileItsSubtitleIsStoredKeepsTheTrackAsItWas)
{
    start();
    const QString film = makeVideo(folder, "film.mkv", {.seconds = 20});
    const QString slot = sidecarTrackId(must(localMediaId(film)));
    const auto stored = [&] {
        await(services().mediaLibrary->tracks().drained());
        return must(await(services().storage->subtitles().loadCues(slot)));
    };
    folder.write("film.srt", "1\n00:00:01,000 --> 00:00:02,000\nStored before.\n");
    paste(film);
    EXPECT_TRUE(appears("Stored before."));
    ASSERT_EQ(stored().size(), 1U);
    navigator().maybePop();

    QByteArray text;
    for (int index = 0; index < 500'000; ++index)
        text += QString("%1\n00:00:01,000 --> 00:00:02,000\nline %1\n\n").arg(index).toUtf8();
    folder.write("film.srt", text);
    runTool("touch", {"-d", "2001-01-01", folder.path("film.srt")});
    // Picked, and again from the recents.
    for (const auto& open : std::initializer_list<std::function<void()>>{
             [&] { paste(film); }, [] { click("film.mkv"); }}) {
        std::promise<void> left;  // the store waits for it, however soon it would end
        services().storage->subtitles().holdSavesUntil(left.get_future().share());
        open();
        ASSERT_TRUE(eventually([&] { return session().timeline().cues().size() == 500'000; }));
        navigator().maybePop();
        ASSERT_TRUE(eventually([&] { return navigator().depth() == 1; }));
        left.set_value();

        const auto cues = stored();
        ASSERT_EQ(cues.size(), 1U);
        EXPECT_EQ(cues[0].plainText, "Stored before.");
    }
}

// A long transcript takes a while to read. The film plays meanwhile, and the transcript, the
// subtitle line and the opening's notice come once it is read, unless the learner turned
// subtitles off in between.
TEST_F(PlayerControls, AFilmPlaysWhileItsSubtitleIsReadWhichThenComesAsIfItWasThere)
{
    start();
    const QString film = makeVideo(folder, "film.mkv", {.seconds = 30});
    folder.write("film.srt", "1\n00:00:00,000 --> 00:00:29,000\nStill reading you.\n\n"
                             "2\nbroken\n\n3\nalso broken\n");
    Scope locating;
    for (const bool turnedOff : {false, true}) {
        const OpenedMedia located = must(
            await(services()
                      .mediaLibrary->openPickedInStages({.name = "film", .path = film}, locating)
                      .located));
        const Promise<Result<OpenedMedia>> opening;
        navigator().push(
            new PlayerPage(services(), {.opening = opening.future(), .located = located}));
        ASSERT_TRUE(eventually([&] {
            const auto* surface = findVisible<VideoSurface>(window());
            return surface && !surface->picture().isNull();
        }));
        PlayerSessionController& player = *findVisible<PlayerPage>(window())->session();
        EXPECT_TRUE(player.awaitsOpening());
        EXPECT_FALSE(player.timeline().hasSubtitle());
        if (turnedOff)
            player.subtitles().disableSubtitle();

        opening.resolve(await(services().mediaLibrary->openPicked({.name = "film", .path = film})));
        ASSERT_TRUE(eventually([&] { return !player.awaitsOpening(); }));
        EXPECT_EQ(player.timeline().hasSubtitle(), !turnedOff);
        if (turnedOff) {
            EXPECT_FALSE(findWidget("有 2 个坏块被跳过"));
        } else {
            EXPECT_TRUE(appears("Still reading you."));
            EXPECT_TRUE(appears("有 2 个坏块被跳过"));
        }
        navigator().maybePop();
        ASSERT_TRUE(eventually([&] { return navigator().depth() == 1; }));
    }
}

TEST_F(PlayerControls, LeavingLetsGoOfWhatTheScreenHeld)
{
    start();
    // Still opening: there is no session yet, and the opening's late answer finds no page.
    const Promise<Result<OpenedMedia>> opening;
    const Future<> openingGone =
        navigator().push(new PlayerPage(services(), {.opening = opening.future()}));
    press(Qt::Key_Escape);
    await(openingGone);
    const QString film = makeVideo(folder, "film.mkv", {.seconds = 30});
    opening.resolve(await(services().mediaLibrary->openPicked({.name = "film", .path = film})));

    // A shown volume panel goes with the screen, not after it.
    const Future<> playerGone = navigator().push(new PlayerPage(
        services(),
        {.opening = services().mediaLibrary->openPicked({.name = "film", .path = film})}));
    await(session().transport().pause());
    hover(waitForWidget("seek-bar"));
    hover(waitForWidget("音量"));
    waitForWidget("volume-slider");
    navigator().maybePop();
    await(playerGone);
    EXPECT_EQ(findWidget("volume-slider"), nullptr);
    EXPECT_EQ(navigator().depth(), 1);
}

}  // namespace
}  // namespace vl::test
