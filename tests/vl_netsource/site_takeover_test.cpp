/*
 * Checks how a site's own playback is handed over to the player. The Takeover tests give
 * SiteTakeover::plan the addresses that a page used, let it fetch them from a local server, and
 * look at which kind of plan comes back: qualities, a pair of streams, a range layout, a wait or
 * none. The PageObservation tests cover the step before, where a page's report and the requests
 * noted for it become a play request, without any server.
 */
#include "vl_netsource/finder/site_takeover.h"

#include "support/http_server.h"
#include "support/media.h"
#include "support/test.h"

namespace vl::test {
namespace {

class Takeover : public testing::Test {
protected:
    Takeover() { site.serveFolder(folder.path()); }

    // One segment of `bytes`, for every ten seconds.
    QString playlist(const QString& name, int seconds, int bytes = 100, QByteArray text = {})
    {
        folder.write(name + ".ts", QByteArray(bytes, 'x'));
        // The segments all name the same file, so a long playlist needs just one. Whole tens are
        // counted: 605 seconds would give 60 segments. Extra tags passed in as text stand before
        // the first segment.
        text += ("#EXTINF:10,\n" + name.toUtf8() + ".ts\n").repeated(seconds / 10);
        folder.write(name + ".m3u8", "#EXTM3U\n" + text + "#EXT-X-ENDLIST\n");
        return site.url('/' + name + ".m3u8");
    }

    TakeoverPlan plan(const FinderPlayRequest& request) { return await(takeover.plan(request)); }

    TempFolder folder;
    HttpServer site;
    VlHttpClient client;
    // Declared after the client that it is made with, since members are set up in the order of
    // declaration.
    SiteTakeover takeover{client, "https://site.test/", "Page/1.0"};
};

TEST_F(Takeover, PlaylistsOfTheTitlesLengthBecomeItsQualities)
{
    const auto hls = std::get<HlsTakeover>(
        plan({.manifests = {playlist("advertisement", 20), playlist("low", 600, 1000),
                            site.url("/gone.m3u8"), playlist("high", 600, 5000)},
              .duration = 601}));
    // The 20-second playlist and the missing one are left out, while 600 s is near enough to the
    // title's 601 s.
    ASSERT_EQ(hls.qualities.size(), 2u);
    EXPECT_EQ(hls.qualities[0].uri, site.url("/high.m3u8"));
    // The playlists state no bandwidth, so it comes from the segments: 5000 bytes are 40000 bits,
    // over 10 s. The other quality has 800 and therefore comes second.
    EXPECT_EQ(hls.qualities[0].bandwidth, 4000);
    EXPECT_EQ(headerValue(site.requests().back().headers, "referer"), "https://site.test/");
}

TEST_F(Takeover, AnAdvertisementIsWaitedOutAndDrmIsLeftToThePage)
{
    // The title should last 600 s, so a 20-second playlist alone means that the right one may
    // still come.
    EXPECT_TRUE(std::holds_alternative<TakeoverWait>(
        plan({.manifests = {playlist("advertisement", 20)}, .duration = 600})));
    EXPECT_TRUE(std::holds_alternative<NoTakeover>(plan(
        {.manifests = {playlist("locked", 600, 1, "#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"k\"\n")}})));
}

TEST_F(Takeover, PictureAndSoundAreToldApartAndChunksMeasured)
{
    const QStringList fragmented{"-f", "mp4", "-movflags", "frag_keyframe+empty_moov"};
    // Without video, so this is the sound, and it is given first below. The pair can be told apart
    // only by what the files hold, not by name or order.
    makeVideo(folder, "a.m4s", {.outputOptions = fragmented + QStringList{"-vn"}});
    makeVideo(folder, "b.m4s", {.outputOptions = fragmented + QStringList{"-an"}});
    const auto dash = std::get<DashTakeover>(
        plan({.dash = {{site.url("/a.m4s"), site.url("/b.m4s")}}, .duration = 60}));
    EXPECT_EQ(dash.pair.video, site.url("/b.m4s"));

    folder.write("film.ts", QByteArray(300'000, 'x'));
    const auto ranged =
        std::get<RangedTakeover>(plan({.segments = {site.url("/film.ts?start=0&end=100000"),
                                                    site.url("/film.ts?start=100000&end=200000")},
                                       .duration = 60}));
    // The addresses show no more than the first 200000 bytes, so the whole size must come from the
    // server.
    EXPECT_EQ(ranged.layout.totalBytes, 300'000);
}

TEST(PageObservation, APageCannotPointThePlayerAtLocalFiles)
{
    const auto request = PageObservation().requestFor(
        R"({"playing":true,"duration":600,"source":"file:///etc/passwd","frame":"http://a/\r\nX: 1",
            "sources":["/etc/shadow"],"tracks":[{"url":"file:///a.srt"}]})",
        "https://site.test/", "Title", "Page\r\n/1.0");
    ASSERT_TRUE(request);
    // The file source is dropped, which leaves the page's own address as the only candidate.
    EXPECT_EQ(request->candidates(), QStringList{"https://site.test/"});
    EXPECT_TRUE(request->lines.empty() && request->subtitleCandidates.empty());
    // The line break is taken out, so the rest stays part of this value and cannot become a header
    // of its own. The user agent is treated the same way.
    EXPECT_EQ(request->referer, "http://a/X: 1");
    EXPECT_EQ(request->ua, "Page/1.0");
}

TEST(PageObservation, AnOutsidePageCannotPointThePlayerAtThisMachine)
{
    PageObservation page;
    // Noted requests pass the same test as the report: this one is left out for the outside page.
    page.noteRequest("http://127.0.0.1:8/a.m3u8");
    page.noteRequest("https://cdn.test/b.m3u8");
    const QString report = R"({"playing":true,"duration":600,"source":"http://localhost:8/v.mp4",
        "sources":["http://[::1]/w.mp4"],"tracks":[{"url":"http://127.0.0.1/a.vtt"}]})";

    const auto outside = page.requestFor(report, "https://site.test/", "Title", "Page/1.0");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->candidates(),
              (QStringList{"https://cdn.test/b.m3u8", "https://site.test/"}));
    EXPECT_TRUE(outside->lines.empty() && outside->subtitleCandidates.empty());
    // The same observation and report, with only the page's address changed to a local one: now
    // the loopback addresses are kept, and there are four candidates instead of two.
    const auto local = page.requestFor(report, "http://127.0.0.1:9/", "Title", "Page/1.0");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->candidates().size(), 4);
    EXPECT_EQ(local->lines.size() + local->subtitleCandidates.size(), 2);
}

}  // namespace
}  // namespace vl::test
