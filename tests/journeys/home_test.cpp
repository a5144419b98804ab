/*
 * Starts the application with or without a film and checks what its home screen shows and opens.
 * Films reach it by argument, by clipboard, by file dialog or straight from storage, and restarts
 * show what is kept. Where a picture matters, the second drawn into the test film is read back
 * from the stage or the cover.
 */
#include "journeys/player_journey.h"
#include "support/media.h"
#include "vantrel_player/ui/future_picture.h"
#include "vl_media/video/video_surface.h"
#include "vl_platform/graphics.h"
#include "vl_storage/sqlite_local_storage.h"
#include "vl_vocab/vocabulary_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QOpenGLContext>

namespace vl::test {
namespace {

class Home : public PlayerJourney {
protected:
    static QLineEdit& field()
    {
        return *qobject_cast<QLineEdit*>(waitForWidget("粘贴链接或本地文件路径"));
    }

    // Mesa's drivers, or a vendor's GLX library, are loaded only to make a context.
    static bool openGlDriverLoaded()
    {
        // Linux lists in this file each file mapped into the process, so a loaded driver shows by
        // its file name.
        QFile maps("/proc/self/maps");
        if (!maps.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the process's mappings");
        const QByteArray mapped = maps.readAll();
        return mapped.contains("_dri.so") || mapped.contains("libGLX_");
    }
};

TEST_F(Home, AFilmDrawnInSoftwareLeavesOpenGlUnloadedUntilABrowserWantsIt)
{
    start({makeVideo(folder, "film.mkv")});
    ASSERT_TRUE(eventually([&] {
        const auto* surface = findVisible<VideoSurface>(window());
        return surface && !surface->picture().isNull();
    }));
    EXPECT_FALSE(openGlDriverLoaded());
    // The shared context exists as an object from the start, but stays invalid until
    // `createSharedOpenGl` really creates it. That is the moment the driver gets loaded.
    ASSERT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_FALSE(QOpenGLContext::globalShareContext()->isValid());

    createSharedOpenGl();
    EXPECT_TRUE(QOpenGLContext::globalShareContext()->isValid());
    EXPECT_TRUE(openGlDriverLoaded());
}

TEST_F(Home, AFilmGivenAtStartIsListedWithItsCoverAndResumes)
{
    start({makeVideo(folder, "film.mkv", {.seconds = 100})});
    // Pausing first keeps the picture at second 42, which both the stage and the cover are then
    // compared with.
    await(session().transport().pause());
    session().transport().seekTo(42s);
    ASSERT_TRUE(eventually(
        [&] { return secondShownBy(findVisible<VideoSurface>(window())->picture()) == 42; }));
    click("首页");
    // The film lasts 100 s, which reads as 01:40.
    ASSERT_TRUE(appears("00:42 / 01:40"));
    EXPECT_TRUE(eventually(
        [&] { return secondShownBy(findVisible<FuturePicture>(window())->picture()) == 42; }));

    restart();
    click("film.mkv");
    // Playback goes on after resuming, so the position is only known to be at least 42 s.
    EXPECT_TRUE(eventually([&] { return session().state().position >= 42s; }, 20s));
}

TEST_F(Home, TheBarOpensPastedAndPickedFiles)
{
    const QString film = makeVideo(folder, "my film.mkv");
    // The text is on the clipboard before the start, and the field must take it up without its
    // outer spaces. No such file exists, so Return leads to the message.
    QGuiApplication::clipboard()->setText(" /nowhere/gone.mkv ");
    start();
    ASSERT_TRUE(eventually([] { return field().text() == "/nowhere/gone.mkv"; }));
    press(Qt::Key_Return);
    EXPECT_TRUE(appears("文件已不存在"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(waitForWidget("播放")->isEnabled());
    screenshot("home-empty");

    click("片库");
    screenshot("home-library");
    click("首页");
    press(Qt::CTRL | Qt::Key_K);
    // The path must be picked out of the words around it. The space in "my film.mkv" shows that it
    // is not cut at the first blank.
    QGuiApplication::clipboard()->setText("就是这个 \"" + film + "\" 快看");
    press(Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(field().text(), film);
    click("播放");
    EXPECT_EQ(session().media().ref.displayName, "my film.mkv");
    click("首页");

    click("打开本地文件");
    chooseFile(makeVideo(folder, "other.mp4"));
    EXPECT_EQ(session().media().ref.displayName, "other.mp4");
}

TEST_F(Home, ListsTheNewestMediaAndCardsSideBySideOrStacked)
{
    start();
    // The order matters: the index gives each entry's opening time, so "oldest.mkv" is the oldest
    // and "Ocean.mkv" the newest.
    const QStringList names{"oldest.mkv",
                            "The.Long.Way.Home.S01E03.1080p.WEB-DL.DDP5.1.H.264.mkv",
                            "城市漫步 第二集.mp4",
                            "Interview.mov",
                            "Lecture 12.webm",
                            "gone.mkv",
                            "Ocean.mkv"};
    const QString film = makeVideo(folder, "film.mkv", {.seconds = 100});
    for (int index = 0; index < names.size(); ++index) {
        // Index 5 keeps its bare name as its path, so it stands for a film that is gone. The
        // others share one real file.
        services().storage->mediaRefs().upsert({.id = names[index],
                                                .displayName = names[index],
                                                .lastKnownPath = index == 5 ? names[index] : film,
                                                .duration = 100s,
                                                .openedAt = Timestamp(index * 1s)});
        // Positions run from -13 s at index 0, through 0 s at index 1, to 65 s at index 6, which
        // covers a value below the range as well.
        services().storage->progress().savePosition(names[index], (index - 1) * 13s);
    }
    for (const char* lemma : {"first", "linger", "take off", "serendipity", "犹豫", "reckon",
                              "I never thought it would end like this.", "vivid", "harbour"}) {
        const WordCard card = must(await(services().vocabulary->collect(lemma, "en", {})));
        // The length of the lemma spreads the cards over the mastery levels: "take off" gives 8 %
        // 4 = 0, "first" 1, "linger" 2 and "harbour" 3.
        services().vocabulary->markMastery(card.id, masteryFromStorage(card.lemma.size() % 4));
    }
    restart();
    // Nine lemmas were collected, hence the "9".
    ASSERT_TRUE(appears("Ocean.mkv") && appears("9") && appears("linger"));
    EXPECT_FALSE(findWidget("oldest.mkv") || findWidget("first"));
    // Seven media were stored. Without the oldest, which is not listed, and gone.mkv, which has no
    // file to take a picture from, five covers remain.
    EXPECT_TRUE(eventually([&] {
        return std::ranges::count_if(
                   window().findChildren<FuturePicture*>(),
                   [](auto* cover) { return cover->isVisible() && !cover->picture().isNull(); })
               == 5;
    }));
    screenshot("home-wide");

    // A card within 100 pixels of the window's left edge stands below the media; further right, it
    // stands beside them.
    const auto stacked = [&] {
        return waitForWidget("linger")->mapTo(&window(), QPoint()).x() < 100;
    };
    // The two widths lie on either side of the switch: 619 stacks the parts and 620 sets them side
    // by side.
    window().resize(619, 720);
    EXPECT_TRUE(eventually(stacked));
    screenshot("home-narrow");
    window().resize(620, 720);
    EXPECT_TRUE(eventually(std::not_fn(stacked)));
}

}  // namespace

}  // namespace vl::test
