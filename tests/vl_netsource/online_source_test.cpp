/*
 * Follows what a user may type or paste from the first guess to the media behind it.
 * OnlineSource::classify judges the text alone; WebPageVideoFinder then fetches the address from a
 * local server and tells a film from a page; WebPageMediaExtractor lists the media that a page's
 * HTML names. The extractor is also called directly on text, without a server.
 */
#include "vl_netsource/sources/online_source.h"

#include "support/http_server.h"
#include "support/test.h"
#include "vl_http/http_client.h"
#include "vl_netsource/netdrive/net_drive_provider.h"
#include "vl_netsource/sources/web_page_media_extractor.h"
#include "vl_netsource/sources/web_page_video_finder.h"

namespace vl::test {
namespace {

TEST(OnlineSource, IsClassifiedByItsLooks)
{
    using enum OnlineSourceKind;
    // Surrounding spaces, letter case and the query do not matter, and a missing scheme is
    // allowed. Only the last extension counts, so a.torrent.mkv is no torrent. Local paths are
    // accepted for torrents alone, and a drive's host must match as a whole name: notalipan.com is
    // not alipan.com.
    const std::pair<QString, OnlineSourceKind> cases[] = {
        {" HTTPS://a.test/v.MKV?x=.srt ", DirectMedia},
        {"a.test:81/list.m3u8", Hls},
        {"http://[::1]/a.mpd", Dash},
        {"http://a.test/a.vtt", SubtitleFile},
        {"http://a.test/a.torrent", TorrentFile},
        {"http://a.test/a.html", WebPage},
        {"www.a.test", Unknown},
        {"https://www.alipan.com/s/abc", Netdrive},
        {"https://notalipan.com/s/abc", Unknown},
        {NetDriveFileRef{"baidu", "a/b", "片 1+.mkv"}.toString(), NetdriveFile},
        {"magnet:?xt=urn:btih:00", Magnet},
        {"file:///etc/passwd", Unsupported},
        {"/films/a.mkv", Invalid},
        {"/films/a.torrent.mkv", Invalid},
        {"/films/种子 1.Torrent", TorrentFile},
        {"C:\\films\\a.torrent", TorrentFile},
        {"film.mkv", Invalid},
        {"http://--/a.mp4", Invalid},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(OnlineSource::classify(text).kind, kind) << text.toStdString();
    // Row 9 is the network drive file, so rows put in before it move this index. Its name holds a
    // space, a plus sign and a Chinese character, which must all survive the way into the text and
    // back.
    EXPECT_EQ(OnlineSource::classify(cases[9].first).displayName(), "片 1+.mkv");
    EXPECT_EQ(OnlineSource::classify("/films/种子 1.Torrent").displayName(), "种子 1.Torrent");
    EXPECT_EQ(OnlineSource::classify("C:\\films\\a.torrent").displayName(), "a.torrent");
}

TEST(WebPageVideoFinder, TellsMediaFromPagesAndScansThePages)
{
    const HttpHeaders html{{"Content-Type", "text/html; charset=utf-8"}};
    HttpServer server;
    // The page names media in two ways: a source relative to /show/1, with an HTML entity, and an
    // address inside a script, with JSON escapes. The file address and the link to another page
    // must not be listed.
    server.answer(
        "/show/1",
        R"(<title> Pilot &amp; 试播 </title><video src="file:///etc/passwd"><source src="../stream?id=1&amp;q=2"></video>
        <a href="next.html">next</a><script>play({"url":"https:\/\/cdn.test\/a.m3u8?k=1\u0026t=2"})</script>)",
        200, html);
    server.answer("/empty", "<p>nothing", 200, html);
    server.answer("/v.mp4", "film");
    server.answer("/locked.mp4", "", 403);
    server.answer("/locked", "", 403);
    VlHttpClient client;
    const auto inspect = [&](const QString& path) {
        return await(WebPageVideoFinder(client).inspect(OnlineSource::classify(server.url(path))));
    };

    const auto page = must(inspect("/show/1"));
    EXPECT_THAT(page.media, testing::ElementsAre(server.url("/stream?id=1&q=2"),
                                                 "https://cdn.test/a.m3u8?k=1&t=2"));
    EXPECT_EQ(page.pageTitle, "Pilot & 试播");
    EXPECT_EQ(must(inspect("/empty")).outcome, WebPageVideoOutcome::NoMedia);
    // Not sent as HTML, so it is taken for the media itself and not scanned.
    EXPECT_EQ(must(inspect("/v.mp4")).outcome, WebPageVideoOutcome::NotWebPage);
    // The same 403 has two results: for an address that looks like a page it is an outcome, and
    // for one that looks like a film it is an error that names the status.
    EXPECT_EQ(must(inspect("/locked")).outcome, WebPageVideoOutcome::PageUnreachable);
    EXPECT_TRUE(
        inspect("/locked.mp4").error().message.startsWith("对方要求登录或授权（HTTP 403）"));
}

TEST(WebPageMediaExtractor, AnOutsidePageNamesNoMediaOnThisMachine)
{
    const QString page = R"(<video src="http://127.0.0.1:8/a.mp4"></video>
        <a href="http://localhost/b.m3u8">b</a><a href="//[::1]/c.mp4">c</a>
        <a href="http://cdn.test/d.mp4">d</a>)";
    // The address without a scheme takes that of the page and is still recognised as this machine.
    EXPECT_EQ(WebPageMediaExtractor::scan(page, "https://site.test/").addresses,
              QStringList{"http://cdn.test/d.mp4"});
    // A page that itself comes from this machine may name media there, so all four are kept.
    EXPECT_EQ(WebPageMediaExtractor::scan(page, "http://127.0.0.1:9/").addresses.size(), 4);
}

TEST(WebPageMediaExtractor, SurvivesAPageThatNestsWithoutEnd)
{
    // Nothing closes the 300000 spans, so a scan that called itself once for each level could run
    // out of stack. The address before them must still be found.
    EXPECT_EQ(WebPageMediaExtractor::scan(
                  "<video src=a></video>" + QString("<span>").repeated(300'000), "http://a.test/")
                  .addresses.size(),
              1);
}

}  // namespace
}  // namespace vl::test
