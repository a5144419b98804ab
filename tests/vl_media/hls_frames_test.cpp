/*
 * Checks how a frame is found in an HLS stream at little cost. Playlist text is first turned into
 * a segment, an offset in it and a byte range, then the resolver's reuse of playlists and the
 * download in ranges are tried against a local server. The stream tests join these steps in the
 * thumbnail service, and read from the server's request log what each frame cost and which headers
 * were sent. The last test plays such a stream in the engine itself.
 */
#include "support/http_server.h"
#include "support/media.h"
#include "support/test.h"
#include "vl_media/engine/mpv_playback_adapter.h"
#include "vl_media/frames/hls_download.h"
#include "vl_media/frames/hls_frame_resolver.h"
#include "vl_media/strips/thumbnail_strip_service.h"
#include "vl_platform/folders.h"

namespace vl {
namespace {

using namespace test;

TEST(HlsTimeline, ChoosesTheFirstOfTheLeanestVariants)
{
    // A variant without a bandwidth is not chosen while others tell theirs. Between a tag and its
    // address, other comments and blank lines are passed over, and of the two at 800 the first
    // wins.
    EXPECT_EQ(leanestHlsVariant("#EXT-X-STREAM-INF:CODECS=x\nunknown\n"
                                "#EXT-X-STREAM-INF:BANDWIDTH=2000\nrich\n"
                                "#EXT-X-STREAM-INF:BANDWIDTH=800\r\n#note\r\n\r\nfirst\r\n"
                                "#EXT-X-STREAM-INF:BANDWIDTH=800\nsecond\n"),
              "first");
    EXPECT_FALSE(leanestHlsVariant("#EXTINF:4,\na.ts\n"));
}

TEST(HlsTimeline, LocatesOnlySegmentsThatPlayByThemselves)
{
    // On the timeline a.ts takes 0 to 4 s, and skipped.ts takes no time because its length is
    // unreadable. The encrypted secret.ts still takes 4 to 5 s, so what follows keeps its place:
    // part.ts from 5 s and again from 6 s, other.ts from 7 s, and b.ts from 8 to 10.5 s.
    const QString playlist = "#EXTINF:4.000,title\na.ts\n#EXTINF:soon,\nskipped.ts\n"
                             "#EXT-X-KEY:METHOD=AES-128\n#EXTINF:1\nsecret.ts\n"
                             "#EXT-X-KEY:METHOD=NONE\n#EXTINF:1\n#EXT-X-BYTERANGE:9@3\npart.ts\n"
                             "#EXTINF:1\n#EXT-X-BYTERANGE:5\npart.ts\n"
                             "#EXTINF:1\n#EXT-X-BYTERANGE:5\nother.ts\n"
                             "#EXTINF:2.5,\n/b.ts?s=%7E\n";
    const QString base = "http://a.test/v/list.m3u8";
    EXPECT_EQ(locateHlsFrame(playlist, base, 3999ms),
              ResolvedHlsFrame("http://a.test/v/a.ts", 3999ms, 4s));
    // 9@3 means nine bytes from byte 3, so the last is 3 + 9 - 1 = 11. The next range gives no
    // start and goes on at 12, for five bytes up to 16.
    EXPECT_EQ(locateHlsFrame(playlist, base, 5500ms),
              ResolvedHlsFrame("http://a.test/v/part.ts", 500ms, 1s, ByteRange{3, 11}));
    EXPECT_EQ(locateHlsFrame(playlist, base, 6s),
              ResolvedHlsFrame("http://a.test/v/part.ts", 0s, 1s, ByteRange{12, 16}));
    // A leading slash counts from the host, not from the playlist's folder, and the escaped %7E is
    // kept as written.
    EXPECT_EQ(locateHlsFrame(playlist, base, 8s),
              ResolvedHlsFrame("http://a.test/b.ts?s=%7E", 0s, 2500ms));
    // Of a range that follows none of the same file, where it starts is not known.
    for (const Duration position : {4000ms, 7000ms, 10500ms})
        EXPECT_FALSE(locateHlsFrame(playlist, base, position)) << position.count();
}

TEST(HlsTimeline, LocatesSegmentsOfFragmentedMp4WithTheirInitialisationSection)
{
    const QString base = "http://a.test/v/list.m3u8";
    // A map holds for the segments after it until the next one. BYTERANGE="7" has no start and
    // counts from 0, which gives bytes 0 to 6; 700@9 gives 9 to 708. The attributes may come in
    // either order.
    const QString segments = "#EXTINF:2,\na.m4s\n#EXT-X-MAP:URI=\"/i2.mp4\",BYTERANGE=\"7\"\n"
                             "#EXTINF:2,\nb.m4s\n#EXT-X-MAP:BYTERANGE=\"700@9\",URI=\"i3.mp4\"\n"
                             "#EXTINF:2,\nc.m4s\n";
    const auto init = [](const char* address, std::optional<ByteRange> range = {}) {
        return std::optional(HlsInitSection{address, range});
    };
    for (const auto& [map, first, second, third] :
         {std::tuple{"#EXT-X-MAP:URI=\"init.mp4\"", init("http://a.test/v/init.mp4"),
                     init("http://a.test/i2.mp4", ByteRange{0, 6}),
                     init("http://a.test/v/i3.mp4", ByteRange{9, 708})},
          {"", std::nullopt, init("http://a.test/i2.mp4", ByteRange{0, 6}),
           init("http://a.test/v/i3.mp4", ByteRange{9, 708})}}) {
        // The second case puts an empty line in place of the first map, so a.m4s has no
        // initialisation section while the later segments keep theirs.
        const QString playlist = map + QString('\n') + segments;
        EXPECT_EQ(locateHlsFrame(playlist, base, 1s),
                  ResolvedHlsFrame("http://a.test/v/a.m4s", 1s, 2s, std::nullopt, first));
        EXPECT_EQ(locateHlsFrame(playlist, base, 3s),
                  ResolvedHlsFrame("http://a.test/v/b.m4s", 1s, 2s, std::nullopt, second));
        EXPECT_EQ(locateHlsFrame(playlist, base, 5s),
                  ResolvedHlsFrame("http://a.test/v/c.m4s", 1s, 2s, std::nullopt, third));
    }
    // A section whose bytes are not told leaves its segments to the stream.
    for (const char* map :
         {"#EXT-X-MAP:BYTERANGE=\"9@0\"", "#EXT-X-MAP:URI=\"i.mp4\",BYTERANGE=\"0@4\"",
          "#EXT-X-MAP:URI=\"i.mp4\",BYTERANGE=\"-9\""})
        EXPECT_FALSE(locateHlsFrame(map + QString("\n#EXTINF:2,\na.m4s\n"), base, 1s)) << map;
}

TEST(HlsFrameResolver, FetchesAPlaylistOnceInHalfAnHourAndAgainAfterAFailure)
{
    HttpServer server;
    Timestamp now{};
    // The clock is read through a reference, so setting `now` ages the stored playlist without a
    // wait.
    HlsFrameResolver resolver([&] { return now; });
    const QString address = server.url("/a.M3U8?token=1");
    // The address has .m3u8 only in its query, not in its path, and is turned down without a
    // request. The counts below rest on that: the failed fetch is the first request, the good one
    // the second.
    EXPECT_FALSE(await(resolver.resolve(server.url("/play?list=a.m3u8"), 0s, {})));
    EXPECT_FALSE(await(resolver.resolve(address, 0s, {})));

    server.answer("/a.M3U8", "#EXTINF:4,\na.ts\n");
    Scope earlier;
    // The warm-up and the first resolve ask for the same playlist and must share one fetch, or the
    // count would be 3 at once. At 1799 s the playlist still serves; at 1800 s it is fetched
    // again.
    earlier.spawn(resolver.warmup(address, {}));
    for (const auto& [age, requests] : {std::pair{0s, 2}, {1799s, 2}, {1800s, 3}}) {
        now = Timestamp(age);
        EXPECT_TRUE(await(resolver.resolve(address, 1s, {})));
        EXPECT_EQ(server.requests().size(), requests);
    }
}

TEST(HlsDownload, ALargeSegmentComesInThreeRangesOrElseWhole)
{
    const TempFolder folder;
    const QByteArray segment = QByteArray("0123456789").repeated(100'000);
    folder.write("ranged.ts", segment);
    HttpServer server;
    server.serveFolder(folder.path());
    server.answer("/plain.ts", segment);
    // This server agrees to ranges and tells the full length, but sends the same single byte
    // whichever range is asked. Parts that do not fit have to be noticed and the segment fetched
    // whole.
    server.route("/fickle.ts", [&](HttpExchange* exchange) -> Task<> {
        if (exchange->request().header("range"))
            exchange->respond(206, "0", {{"content-range", "bytes 0-0/1000000"}});
        else
            exchange->respond(200, segment);
        co_return;
    });
    for (const char* path : {"/ranged.ts", "/plain.ts", "/fickle.ts"})
        EXPECT_EQ(await(downloadSegment({server.url(path), {}, kPatience})), segment) << path;

    QStringList ranges;
    for (const HttpServerRequest& request : server.requestsFor("/ranged.ts")) {
        ranges.append(request.header("range").value_or("whole"));
        EXPECT_EQ(request.header("user-agent"), "VantrelPlayer");
    }
    // One byte is asked for first, to learn the length and whether ranges work. 1,000,000 bytes
    // then split into two parts of 333,334 and a last one of 333,332. Their order is left open, as
    // the parts may arrive side by side.
    EXPECT_THAT(ranges,
                testing::UnorderedElementsAre("bytes=0-0", "bytes=0-333333", "bytes=333334-666667",
                                              "bytes=666668-999999"));
}

class HlsStream : public testing::Test {
protected:
    // Answers the address of a master playlist over segments of 3 s.
    QString serve(const QString& name, const QStringList& options = {},
                  const std::vector<AudioTrackSpec>& audio = {})
    {
        // The caller's options come after the common ones, so that a test can change the kind of
        // segment or put them into a single file.
        makeVideo(folder, name + ".m3u8",
                  {.seconds = 9,
                   .audio = audio,
                   .outputOptions =
                       QStringList{"-hls_time", "3", "-hls_playlist_type", "vod"} + options});
        // The extra playlist above the real one makes each lookup go through the choice of a
        // variant too.
        folder.write(name + "-master.m3u8",
                     "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=9\n" + name.toUtf8() + ".m3u8\n");
        server.serveFolder(folder.path());
        return server.url('/' + name + "-master.m3u8");
    }

    void expectOnlyTheRefererArrived() const
    {
        // The text after the line break may stay in the referer's value, which is why only its
        // beginning is compared. It must not arrive as a header of its own.
        for (const HttpServerRequest& request : server.requests()) {
            EXPECT_THAT(request.header("referer").value_or("").toStdString(),
                        testing::StartsWith("http://page.test/"));
            EXPECT_FALSE(request.header("x-injected"));
        }
    }

    const QString referer = "http://page.test/\r\nX-Injected: 1";
    // Members go in reverse order, so the server that hands out these files is gone before the
    // folder is removed.
    TempFolder folder;
    HttpServer server;
};

TEST_F(HlsStream, AFrameCostsOneSegmentOrElseComesFromTheStream)
{
    ThumbnailStripService service(folder.path("previews"));
    for (const QString& address :
         {serve("plain"), serve("ranges", {"-hls_flags", "single_file"})}) {
        // 5.95 s lies after the last picture of the segment from 3 s to 6 s.
        for (const auto& [at, second] : {std::pair<Duration, int>{3s, 3}, {7s, 7}, {5950ms, 6}}) {
            const auto jpeg = await(service.extractFrame({.source = address,
                                                          .at = at,
                                                          .timeout = kPatience,
                                                          .headers = refererHeaders(referer)}));
            EXPECT_EQ(secondShownBy(jpeg.value()), second) << address.toStdString();
        }
    }
    // The times asked for begin at 3 s, so the segment from 0 to 3 s is never needed. Reading the
    // stream from its start would show up here.
    EXPECT_THAT(server.requestsFor("/plain0.ts"), testing::IsEmpty());
    // Of one file of segments, a frame costs the range of its segment: the first is never read.
    EXPECT_EQ(server.requestsFor("/ranges.m3u8").size(), 1);
    for (const HttpServerRequest& request : server.requestsFor("/ranges.ts")) {
        EXPECT_THAT(request.header("range").value_or("whole").toStdString(),
                    testing::Not(testing::AnyOf("whole", testing::StartsWith("bytes=0-"))));
    }
    EXPECT_TRUE(QDir(privateTemporaryFolder()).isEmpty());
    expectOnlyTheRefererArrived();
}

TEST_F(HlsStream, AFrameOfFragmentedMp4CostsItsSegmentAndItsInitialisationSection)
{
    ThumbnailStripService service(folder.path("previews"));
    // Sound that starts before the picture, key frames two seconds apart and a start that is not
    // a whole second: a frame is sought in its segment alone, from the picture's own start.
    const QStringList fragments{"-hls_segment_type", "fmp4", "-g", "20",
                                "-output_ts_offset", "1.37"};
    for (const auto& [address, audio] :
         {std::pair{serve("plain", fragments), std::vector<AudioTrackSpec>{}},
          {serve("sound", fragments, {{}}), std::vector<AudioTrackSpec>{{}}},
          {serve("ranges", fragments + QStringList{"-hls_flags", "single_file"}, {{}}), {{}}}}) {
        // A point after the last picture of a segment is shown by the first of the next.
        for (const auto& [at, second] :
             {std::pair{5500ms, 5}, {6500ms, 6}, {5950ms, 6}, {8500ms, 8}}) {
            const auto jpeg = await(service.extractFrame({.source = address,
                                                          .at = at,
                                                          .timeout = kPatience,
                                                          .headers = refererHeaders(referer)}));
            // A missing frame becomes empty bytes here, so the comparison fails with the address
            // and the loop goes on.
            EXPECT_EQ(secondShownBy(jpeg.value_or("")), second) << address.toStdString();
        }
    }
    // The single-file stream has no separate first segment to look for, so it is left out.
    for (const char* segment : {"/plain0.m4s", "/sound0.m4s"})
        EXPECT_THAT(server.requestsFor(segment), testing::IsEmpty()) << segment;
    EXPECT_EQ(server.requestsFor("/ranges.m3u8").size(), 1);
    EXPECT_TRUE(QDir(privateTemporaryFolder()).isEmpty());
    expectOnlyTheRefererArrived();
}

TEST_F(HlsStream, TheEnginePlaysItWithTheRefererAndABrowsersAgent)
{
    const auto engine = must(MpvPlaybackAdapter::create());
    // The referer goes in with its line break, so the engine must keep it to one header just as
    // the frame service does.
    engine->open(serve("plain"), {.referer = referer});
    engine->play();
    // A position past 300 ms shows that the stream really plays. It also means that requests have
    // arrived, which back() needs, as it may not be called on an empty list.
    ASSERT_TRUE(eventually([&] { return engine->snapshot().position > 300ms; }));
    expectOnlyTheRefererArrived();
    EXPECT_TRUE(server.requests().back().header("user-agent")->contains("(KHTML, like Gecko)"));
}

}  // namespace
}  // namespace vl
