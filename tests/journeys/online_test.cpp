/*
 * Plays films from the loopback site, from a torrent swarm and from the built-in sample, and
 * checks what the player shows, caches and saves. A test typically puts its files into the folder
 * that the site serves, starts the application, pastes an address and waits in plays() for the
 * position to move on by more than 200 ms. Where a second film is opened from the home page,
 * goHome() comes first, because paste() needs that page's field.
 */
#include "journeys/online_journey.h"
#include "vantrel_player/library/ids.h"
#include "vl_torrent/swarm.h"

namespace vl::test {
namespace {

using Online = OnlineJourney;

TEST_F(Online, AFileIsCachedReopensWithoutItsServerAndIsRemoved)
{
    makeVideo(folder, "Night Train.mp4", {.seconds = 20});
    const QString link = site.url("/Night%20Train.mp4");
    start();
    // The link stands between other words and a full stop, so it has to be picked out of the text.
    paste("快看 " + link + " 。");
    ASSERT_TRUE(plays());
    EXPECT_TRUE(appears("在线"));
    // One span that ends at the film's duration: nothing after its start is still to be fetched,
    // and there is no gap.
    EXPECT_TRUE(eventually([&] {
        const auto spans = session().cachedSpans();
        return spans.size() == 1 && spans.front().end == session().state().duration;
    }));
    MediaCache& cache = services().mediaLibrary->cache();
    // The site may stop only once the assembled copy exists, for the reopened film has nothing
    // else to read from.
    ASSERT_TRUE(
        eventually([&] { return cache.assembledPathOfRef(onlineMediaId(link)).has_value(); }));
    goHome();

    site.stop();
    restart();
    // The site is down and the application is new, so the film can come only from the disk. The
    // local URI below confirms it.
    click("127.0.0.1");
    ASSERT_TRUE(plays());
    EXPECT_TRUE(isLocalMediaUri(session().media().playableUri));
    goHome();

    screenshot("home-cached");
    click("我的");
    click("缓存管理");
    ASSERT_TRUE(appears("删除"));
    screenshot("cache-manager");
    click("删除");
    EXPECT_TRUE(appears("还没有缓存"));
    EXPECT_FALSE(await(services().mediaLibrary->cache().hasOfflineCopy(onlineMediaId(link))));
}

TEST_F(Online, ClearingTheCacheAsksFirstAndTakesTheCoversAndStripsAlong)
{
    makeVideo(folder, "Night Train.mp4", {.seconds = 20});
    const QString link = site.url("/Night%20Train.mp4");
    start();
    paste(link);
    ASSERT_TRUE(plays());
    MediaCache& cache = services().mediaLibrary->cache();
    ASSERT_TRUE(
        eventually([&] { return cache.assembledPathOfRef(onlineMediaId(link)).has_value(); }));
    goHome();
    const QDir covers(services().paths.recentCovers());
    const QDir strips(services().paths.thumbnails());
    ASSERT_TRUE(eventually([&] { return !covers.isEmpty(); }));  // left by the player
    // A nested directory, so that clearing has more to remove than plain files. The strips folder
    // itself must stay, but empty.
    ASSERT_TRUE(QDir().mkpath(strips.filePath("strip/chunks")));

    click("我的");
    click("缓存管理");
    click("清空");
    ASSERT_TRUE(appears("清空影片缓存？"));
    // Cancelling must leave both the film's entry and its covers in place.
    click("取消");
    EXPECT_TRUE(appears("127.0.0.1"));
    EXPECT_FALSE(covers.isEmpty());

    click("清空");
    click("删除");
    // A title read within the last second counts as playing and is spared: then once more.
    const auto cleared = [] { return findWidget("已清掉 1 部") || findWidget("已清掉 0 部"); };
    // The wait ends on either notice, so the branch is not chosen before the clearing has
    // answered. With a count of 0, waiting for the notice to go also gives the title time to stop
    // counting as playing.
    if (eventually(cleared) && findWidget("已清掉 0 部")) {
        ASSERT_TRUE(disappears("已清掉 0 部"));
        click("清空");
        click("删除");
    }
    EXPECT_TRUE(appears("已清掉 1 部"));
    EXPECT_TRUE(appears("还没有缓存"));
    EXPECT_TRUE(covers.isEmpty());
    EXPECT_TRUE(strips.exists() && strips.isEmpty());
}

TEST_F(Online, AStreamKeepsItsPositionOverAQualityChangeAndOffersItsSubtitles)
{
    makeHls("low", 30, {640, 360});
    makeHls("high", 30, {1280, 720});
    folder.write("en.vtt", "WEBVTT\n\n00:01.000 --> 00:03.000\nFrom the stream.\n");
    folder.write("en.m3u8", "#EXTM3U\n#EXTINF:30,\nen.vtt\n#EXT-X-ENDLIST\n");
    // The two subtitle entries share their language and URI and differ only in name, yet they must
    // come out as two choices with different track ids.
    folder.write("master.m3u8", R"(#EXTM3U
#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID="s",LANGUAGE="en",NAME="English",URI="en.m3u8"
#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID="s",LANGUAGE="en",NAME="English SDH",URI="en.m3u8"
#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=640x360
low/index.m3u8
#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=1280x720
high/index.m3u8
)");
    start();
    paste(site.url("/master.m3u8"));
    ASSERT_TRUE(plays());
    ASSERT_TRUE(
        eventually([&] { return navigator().depth() == 3; }));  // each variant has its sound
    // The player is at depth 2, so depth 3 is a page on top of it. Escape takes that away before
    // the controls are used.
    press(Qt::Key_Escape);
    // A paused film does not move on by itself, so a position other than 14 s comes from the seek
    // or the switch. Up to 2 s either way is accepted, the segment length that makeHls() asks for.
    await(session().transport().pause());
    await(session().engine().seek(14s));
    click("画质");
    ASSERT_TRUE(appears("360P 流畅"));
    screenshot("quality-menu");
    click("720P 准高清");
    ASSERT_TRUE(appears("已切换到 720P"));
    EXPECT_TRUE(eventually([&] { return abs(session().state().position - 14s) <= 2s; }));

    const auto choices = must(await(session().subtitles().listSubtitleChoices()));
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_NE(choices[0].trackId, choices[1].trackId);
    await(session().subtitles().selectSubtitleChoice(choices[1]));
    EXPECT_TRUE(session().timeline().hasSubtitle());
    // The list is asked for again, because the detail of a choice tells whether it has been
    // downloaded.
    EXPECT_EQ(must(await(session().subtitles().listSubtitleChoices()))[1].detail,
              "片源字幕 · 已下载");
}

TEST_F(Online, APageIsSearchedForItsVideoWhichGetsTheReferer)
{
    makeVideo(folder, "film.mp4");
    // The source is relative, so it has to be resolved against the page's address. The title
    // becomes the film's name.
    servePage("/watch", "<title>Night Train</title><video src='film.mp4'></video>");
    start();
    paste(site.url("/watch"));
    ASSERT_TRUE(plays());
    EXPECT_EQ(session().media().ref.displayName, "Night Train");
    // The referer is the root of the site, not the full address of the page.
    EXPECT_EQ(headerValue(site.requestsFor("/film.mp4").back().headers, "referer"), site.url("/"));
}

TEST_F(Online, AnAddressThatOnlyThePagesScriptMakesIsCaptured)
{
    makeHls("film", 6);
    // The script joins "film" and "index.m3" with a slash and adds "u8". The whole address
    // film/index.m3u8 therefore stands nowhere in the page's text and exists only once the script
    // runs.
    servePage("/watch", "<script>fetch(['film', 'index.m3'].join('/') + 'u8')</script>");
    start();
    paste(site.url("/watch"));
    EXPECT_TRUE(plays());
}

TEST_F(Online, AMagnetLinkPlays)
{
    // A second file that is no video, so the film has to be picked out of the pack.
    folder.write("pack/readme.txt", "-");
    makeVideo(folder, "pack/film.mp4");
    const Swarm swarm({folder.path("pack"), folder.path("pack.torrent")});
    start();
    paste(swarm.magnet());
    EXPECT_TRUE(plays());
}

TEST_F(Online, ATorrentFileOnThisMachinePlaysAtLaunchAndWhenTyped)
{
    folder.write("pack/readme.txt", "-");
    makeVideo(folder, "pack/film.mp4");
    // Made before the start, since the torrent file has to exist when the application opens it at
    // launch.
    const Swarm swarm({folder.path("pack"), folder.path("pack.torrent")});
    start({folder.path("pack.torrent")});
    EXPECT_TRUE(plays());
    goHome();
    paste(folder.path("pack.torrent"));
    EXPECT_TRUE(plays());
}

TEST_F(Online, WhatCannotPlaySaysWhy)
{
    site.answer("/private.mp4", "", 403);
    // The cases fail at different points: no connection, a file that is not in the folder, the 403
    // set above, and a scheme that is turned down.
    const std::pair<QString, QString> cases[] = {
        {kDeadAddress + "/film.mp4", "服务器拒绝了连接（127.0.0.1）"},
        {site.url("/gone.mp4"), "这个地址不存在了（HTTP 404），可能已经失效或被删除。"},
        {site.url("/private.mp4"),
         "对方要求登录或授权（HTTP 403）。如果这个链接来自网盘，多半是有效期到了，需要重新获取。"},
        {"ftp://example.test/film.mp4", "暂时不支持 ftp: 地址"},
    };
    start();
    for (const auto& [link, message] : cases) {
        paste(link);
        EXPECT_TRUE(appears(message)) << link.toStdString();
        // The next paste needs the home page's field.
        goHome();
    }
}

TEST_F(Online, TheSheetOfAShareLinkProbesAnotherLinkBeforeItPlays)
{
    makeVideo(folder, "film.mp4");
    site.answer("/private.mp4", "", 403);
    start();
    paste("https://www.alipan.com/s/abc");
    ASSERT_TRUE(appears("打开在线视频"));
    EXPECT_FALSE(waitForWidget("探测并播放")->isEnabled());

    auto* link = qobject_cast<QLineEdit*>(waitForWidget("粘贴视频直链、m3u8、或网盘链接"));
    link->setText(site.url("/private.mp4"));
    click("探测并播放");
    EXPECT_TRUE(appears(
        "对方要求登录或授权（HTTP 403）。如果这个链接来自网盘，多半是有效期到了，需要重新获取。"));
    EXPECT_TRUE(appears("仍然播放"));
    // The offer to play anyway belongs to the address that was refused, so editing the link must
    // withdraw it.
    link->setText(site.url("/film.mp4"));
    EXPECT_TRUE(disappears("仍然播放"));

    click("探测并播放");
    ASSERT_TRUE(plays());
    // The film is remembered by the link that was probed last, not by the share link that opened
    // the sheet.
    EXPECT_EQ(session().media().ref.lastKnownPath, site.url("/film.mp4"));
}

TEST_F(Online, AFileIsSavedAndItsCopyTakesThePlayersPlace)
{
    const QString film = makeVideo(folder, "film.mp4");
    start();
    paste(site.url("/film.mp4"));
    ASSERT_TRUE(plays());
    click("保存到本地");
    chooseFile(folder.path("copy.mp4"));
    click("打开本地这份");
    EXPECT_TRUE(appears("copy.mp4"));
    // The copy has the same bytes as the served film, so nothing was converted on the way.
    EXPECT_EQ(contentOf(folder.path("copy.mp4")), contentOf(film));
    EXPECT_FALSE(session().media().isOnlineSource());
    // Still depth 2: the copy's player has replaced the online one instead of lying on top of it.
    EXPECT_EQ(navigator().depth(), 2);
}

TEST_F(Online, APlaylistIsNeverSavedAsTheVideo)
{
    makeHls("film", 6);
    const QByteArray playlist = contentOf(folder.path("film/index.m3u8"));
    // Without its end tag an HLS playlist may still grow, so the stream cannot count as complete.
    // The text is read first because makeHls() writes the tag.
    folder.write("film/index.m3u8", QByteArray(playlist).replace("#EXT-X-ENDLIST", ""));
    start();
    paste(site.url("/film/index.m3u8"));
    click("保存到本地");
    EXPECT_TRUE(appears("这是分片的流媒体，只有带声音的整片缓存好以后才能保存到本地。"));
}

TEST_F(Online, TheSampleOpensWithItsSubtitles)
{
    start();
    // The sample has no address to paste, so its page is pushed directly.
    navigator().push(
        new PlayerPage(services(), {.opening = services().mediaLibrary->openSample()}));
    EXPECT_TRUE(plays());
    EXPECT_EQ(session().timeline().track()->id, "track_builtin_sample_sidecar");
}

}  // namespace
}  // namespace vl::test
