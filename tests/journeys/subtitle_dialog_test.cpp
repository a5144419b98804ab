/*
 * Works the subtitle dialog of a paused film: switching between tracks in the container, attaching
 * and deleting a sidecar, shifting a track in time, and recovering from a failed read. Each change
 * is made through the dialog's buttons and then checked in the transcript, in the notices or in
 * the session's timeline. One test restarts the application to show that the chosen track and its
 * offset are stored.
 */
#include "journeys/transcript_journey.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

class SubtitleChoosing : public TranscriptJourney {
protected:
    // The streams are copied in the order of the maps, so choice 0 is the English track with
    // "Hello" and choice 1 the French one with "Bonjour".
    QString makeFilmWithTwoTracks()
    {
        const QString film = folder.path("film.mkv");
        ffmpeg({"-i", makeVideo(folder, "bare.mkv", {.seconds = 60}), "-i",
                folder.write("a.srt", srtOf({"Hello"})), "-i",
                folder.write("b.srt", srtOf({"Bonjour"})), "-map", "0", "-map", "1", "-map", "2",
                "-c", "copy", "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=fre",
                film});
        return film;
    }

    void choose(int position)
    {
        click("字幕");
        click(must(await(session().subtitles().listSubtitleChoices())).at(position).label);
    }

    // Needs a subtitle to be on, as the track is read without a check.
    Duration offset() const { return session().timeline().track()->offset; }

    // Hides the stored tracks from the application while it keeps its connection.
    void renameTrackTable(const char* from, const char* to) const
    {
        sqlite::Connection(services().paths.root + "/" + SqliteLocalStorage::kFileName,
                           sqlite::Connection::Mode::ReadWriteCreate)
            .executeScript(
                QString("ALTER TABLE %1 RENAME TO %2").arg(from, to).toUtf8().constData());
    }
};

TEST_F(SubtitleChoosing, ContainerTracksAreSwitchedAndRememberedEachWithItsOffset)
{
    const QString film = makeFilmWithTwoTracks();
    startPaused(film);
    lineOf("Hello");
    click("字幕");
    click("点击直接输入偏移（秒）");
    // The comma is taken as a decimal sign. -1.234 s and the 100 ms delay make -1.134 s, which is
    // shown as −1.13s and kept as -1130 ms.
    type("-1,234");
    press(Qt::Key_Return);
    click("这条字幕延后 100ms");
    EXPECT_TRUE(appears("−1.13s"));
    screenshot("subtitles-embedded");
    click("完成");
    choose(1);
    lineOf("Bonjour");
    // The shift made on the first track must not carry over to the second.
    EXPECT_EQ(offset(), 0s);

    restart();
    showPlayer(film);
    session();
    lineOf("Bonjour");
    choose(0);
    lineOf("Hello");
    EXPECT_EQ(offset(), -1130ms);
    click("字幕");
    click("关闭字幕");
    EXPECT_TRUE(disappears("编辑字幕"));
}

TEST_F(SubtitleChoosing, ASidecarIsAttachedResetAndDeleted)
{
    startPaused(makeVideo(folder, "film.mkv", {.seconds = 60}));
    click("字幕");
    click("外挂字幕");
    EXPECT_TRUE(appears("还没有挂载外挂字幕。"));
    click("从链接加载字幕");
    waitForWidget("请先粘贴一个链接");
    type("https://example.com/film.mp4");
    EXPECT_TRUE(appears("这是视频地址，不是字幕文件"));
    EXPECT_FALSE(findWidget("加载")->isEnabled());
    screenshot("subtitles-link");
    click("取消");

    click("加载本地字幕文件");
    chooseFile(folder.write("other.srt", srtOf({"Hello"})));
    click("这条字幕提前 100ms");
    click("复原");
    EXPECT_TRUE(appears("已清除校准，字幕回到原始时间轴"));
    EXPECT_EQ(offset(), 0s);
    screenshot("subtitles-sidecar");
    click("删除这条字幕轨");
    click("删除");
    EXPECT_TRUE(appears("已删除这条字幕轨的缓存"));
    EXPECT_FALSE(session().timeline().hasSubtitle());
}

TEST_F(SubtitleChoosing, AFailedReadIsShownInPlaceOfTheRowsUntilARefreshReadsThem)
{
    startPaused(makeFilmWithTwoTracks());
    lineOf("Hello");
    // The subtitle is already loaded, so only the dialog's own query meets the missing table and
    // shows SQLite's message.
    renameTrackTable("subtitle_track", "hidden_track");
    click("字幕");
    EXPECT_TRUE(appears("读取字幕轨失败：no such table: subtitle_track"));
    EXPECT_TRUE(appears("内嵌字幕"));
    screenshot("subtitles-read-failure");

    // Giving the table its name back changes nothing on screen by itself; the refresh has to run
    // the query again.
    renameTrackTable("hidden_track", "subtitle_track");
    click("刷新");
    EXPECT_TRUE(disappears("读取字幕轨失败：no such table: subtitle_track"));
    EXPECT_TRUE(appears(must(await(session().subtitles().listSubtitleChoices())).at(1).label));
}

}  // namespace
}  // namespace vl::test
