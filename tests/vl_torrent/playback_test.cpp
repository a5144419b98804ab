/*
 * Plays torrents end to end and checks the local stream server on its own. The `Playback` fixture
 * makes a folder with a video, a `Swarm` process seeds it, and a `TorrentPlaybackService` turns a
 * link into a URL that ffprobe and curl then read. The later tests use `MadeTorrent` and scripted
 * HTTP answers instead of a seeder, to reach error messages, tracker choice and range handling.
 * Services in one `Playback` test share a torrents folder, which is how a later one finds what an
 * earlier one stored.
 */
#include "made_torrent.h"
#include "support/http_server.h"
#include "support/test.h"
#include "swarm.h"
#include "vl_core/url.h"
#include "vl_http/http_client.h"
#include "vl_torrent/torrent_playback_service.h"

namespace vl::test {
namespace {

using testing::HasSubstr;

// Used to work out how much the resuming test may download; it has to equal the piece length of
// the torrent the swarm makes.
constexpr std::int64_t kPieceLength = 65536;

QByteArray curl(const QString& url, const QStringList& options = {})
{
    return runTool("curl", QStringList{"--silent", "--max-time", "100", url} + options);
}

// A real swarm shares a folder whose video begins inside a piece.
class Playback : public testing::Test {
protected:
    Playback()
    {
        folder_.write("pack/a.txt", QByteArray(100'000, 'a'));
        folder_.write("pack/z.txt", QByteArray(1000, 'z'));
        ffmpeg({"-f", "lavfi", "-i", "testsrc=d=8:s=160x120:r=25", "-c:v", "rawvideo", "-pix_fmt",
                "yuv420p", folder_.path("pack/film.mkv")});
        video_ = contentOf(folder_.path("pack/film.mkv"));
    }

    Swarm startSwarm(const QStringList& options = {}) const
    {
        // `Swarm` owns a QProcess, which can be neither copied nor moved, so it has to be returned
        // straight from this expression.
        return Swarm(QStringList{folder_.path("pack"), folder_.path("pack.torrent")} + options);
    }

    std::unique_ptr<TorrentPlaybackService> newService(TorrentNetwork network = {})
    {
        return std::make_unique<TorrentPlaybackService>(folder_.path("torrents"), client_, network);
    }

    QString workingFile(const Swarm& swarm, const QString& name) const
    {
        return folder_.path("torrents/" + swarm.infoHash().left(12) + '/' + name);
    }

    void expectPlaysAndFinishes(const Swarm& swarm, const QString& url)
    {
        EXPECT_EQ(runTool("ffprobe",
                          {"-v", "error", "-show_entries", "stream=width", "-of", "csv=p=0", url}),
                  "160\n");
        // The full read has to come before the check on disk, because the file gets its final name
        // only once it is complete. Comparing digests keeps a mismatch from printing the whole
        // video.
        EXPECT_EQ(sha1(curl(url)), sha1(video_));
        EXPECT_EQ(sha1(contentOf(workingFile(swarm, "film.mkv"))), sha1(video_));
    }

    const TempFolder folder_;
    QByteArray video_;
    VlHttpClient client_;
};

TEST_F(Playback, ATorrentFilePlaysFromItsAddress)
{
    const Swarm swarm = startSwarm();
    HttpServer site;
    site.serveFolder(folder_.path());
    folder_.write("page.torrent", "<html>");
    const auto service = newService();
    EXPECT_THAT(await(service->resolve(site.url("/page.torrent"))),
                FailsWith("这个地址返回的不是有效的种子文件"));
    EXPECT_THAT(await(service->resolve(site.url("/gone.torrent"))), FailsWith("对方返回 HTTP 404"));
    const QString url = must(await(service->resolve(site.url("/pack.torrent"))));
    expectPlaysAndFinishes(swarm, url);
    // The magnet carries the same info hash as the torrent file, so it must lead to the address
    // already being served.
    EXPECT_EQ(must(await(service->resolve(swarm.magnet()))), url);
    await(service->dispose());
}

TEST_F(Playback, ATorrentFileOnThisMachinePlaysAsTheOneAtAnAddressDoes)
{
    const Swarm swarm = startSwarm();
    const auto service = newService();
    EXPECT_THAT(await(service->resolve(folder_.path("gone.torrent"))),
                FailsWith("种子文件已不存在"));
    EXPECT_THAT(await(service->resolve(folder_.write("page.TORRENT", "<html>"))),
                FailsWith("这个文件不是有效的种子"));
    const QString url = must(await(service->resolve(folder_.path("pack.torrent"))));
    EXPECT_TRUE(isLoopbackUrl(url));
    expectPlaysAndFinishes(swarm, url);

    HttpServer site;
    site.serveFolder(folder_.path());
    EXPECT_EQ(must(await(service->resolve(site.url("/pack.torrent")))), url);
    await(service->dispose());
}

TEST_F(Playback, AMagnetLinkPlaysThroughTheDhtAlone)
{
    const Swarm swarm = startSwarm({"--dht"});
    // The entry without a port has to be passed over, not stop the working router after it from
    // being used.
    const auto service = newService({.dhtRouters = {"no port", swarm.entry()}});
    expectPlaysAndFinishes(swarm, must(await(service->resolve(swarm.bareMagnet()))));
}

TEST_F(Playback, AMagnetLinkServesTheTailFirstResumesAndThenNeedsNoSeeder)
{
    const Swarm slow = startSwarm({"--limit", "100000"});
    auto service = newService();
    // Left pending on purpose: the second call arrives with a differently spelled magnet while the
    // first may still be running, and both must end at one address.
    const auto first = service->resolve(slow.magnet());
    const QString url = must(await(service->resolve(slow.magnet() + "&dn=again")));
    EXPECT_EQ(must(await(first)), url);
    EXPECT_EQ(curl(url, {"--range", "-1000"}), video_.right(1000));
    EXPECT_FALSE(QFile::exists(workingFile(slow, "film.mkv")));

    // Dropped without `dispose`, it leaves what a killed program would.
    const QString state = workingFile(slow, "film.mkv.state");
    ASSERT_TRUE(eventually([&] { return QFile::exists(state); }));
    service.reset();
    // Counted after the service is gone, so no further piece can be added between this count and
    // the resumed download.
    const auto stored = std::ssize(parseJson(contentOf(state)));
    // Piece 0 lies wholly inside the 100,000 bytes of a.txt, so the video never needs it and its
    // 65,536 bytes are taken off the total.
    const std::int64_t span = 100'000 + video_.size() + 1000 - kPieceLength;

    Swarm fast = startSwarm();
    // The bare magnet names no tracker, so the fast seeder is found through the fallback. It
    // shares the same folder, hence the same info hash and working folder as the slow one.
    service = newService({.fallbackTrackers = {"udp://" + fast.entry() + "/announce"}});
    expectPlaysAndFinishes(fast, must(await(service->resolve(fast.bareMagnet()))));
    await(service->dispose());
    const std::int64_t uploaded = fast.stop();
    EXPECT_GT(uploaded, 0);
    // One stored piece is left out of the saving because it may be the shorter last one. With 3
    // stored, the upload must stay below `span` - 131,072.
    EXPECT_LT(uploaded, span - (stored - 1) * kPieceLength);

    // The only tracker this magnet names has stopped with its swarm, so the video has to come from
    // disk.
    service = newService();
    EXPECT_EQ(sha1(curl(must(await(service->resolve(fast.magnet()))))), sha1(video_));
}

TEST(TorrentPlaybackService, SaysWhyALinkCannotPlay)
{
    const TempFolder folder;
    VlHttpClient client;
    TorrentPlaybackService service(folder.path(), client, {});
    const MadeTorrent torrent;
    const QString magnet = "magnet:?xt=urn:btih:" + torrent.metainfo.infoHash.toHex();
    // Both lookups start here and are awaited further down, so their waits for peers overlap
    // instead of adding up.
    const auto untracked = service.resolve("magnet:?xt=urn:btih:" + QString(40, 'a'));
    const auto tracked = service.resolve(magnet + "&tr=http://127.0.0.1:1/announce");

    EXPECT_EQ(must(await(service.resolve("https://host/film.mp4"))), "https://host/film.mp4");
    EXPECT_THAT(await(service.resolve("magnet:?xt=urn:sha1:a")),
                FailsWith("这条磁力链里没有可用的种子指纹"));
    EXPECT_THAT(
        await(untracked),
        FailsWith("没找到可连接的节点：这条磁力链没带 tracker，补上的公共 tracker 也没回应"));
    EXPECT_THAT(await(tracked),
                FailsWith("没找到可连接的节点：tracker 没回应，DHT 也没找到做种者，稍后再试一次"));

    HttpServer tracker;
    // The answer lists one peer, at port 1 of this machine, where no seeder listens. That moves
    // the failure from finding peers to connecting to them.
    tracker.answer("/announce", "d5:peersld2:ip9:127.0.0.14:porti1eeee");
    EXPECT_THAT(await(service.resolve(magnet + "&tr=" + tracker.url("/announce"))),
                FailsWith("找到了节点但没连上做种者，稍后再试一次"));

    const QString directory = shortHash(torrent.metainfo.infoHash);
    // With the info dictionary already on disk, the bare magnet needs no peer to get as far as
    // opening its files. Writing inside "电影 1.mkv.part" makes that path a folder, so the opening
    // fails.
    folder.write(directory + "/info.bin", torrent.metainfo.infoBytes);
    folder.write(directory + "/电影 1.mkv.part/in the way", "");
    EXPECT_THAT(await(service.resolve(magnet)), FailsWith("打开种子失败"));
}

TEST(TorrentPlaybackService, AnOutsideTorrentFileNeverSendsUsToATrackerOnThisMachine)
{
    const TempFolder folder;
    VlHttpClient client;
    TorrentPlaybackService service(folder.path(), client, {});
    HttpServer local;  // another service of this machine
    HttpServer site;
    const MadeTorrent torrent;
    const auto tier = [](const QString& tracker) {
        return bencode::list({bencode::bytes(tracker.toUtf8())});
    };
    site.answer("/pack.torrent",
                bencode::dict({{"announce-list", bencode::list({tier(local.url("/announce")),
                                                                tier("http://tracker.test/a")})},
                               {"info", torrent.metainfo.infoBytes}}));
    site.answer("/a", "d5:peerslee");
    const OutsideHosts outside(site.port());

    must(await(service.resolve("http://site.test/pack.torrent")));
    // Wait for the outside tracker first: right after `resolve` no announce may have gone out yet,
    // and the emptiness checks below would prove nothing.
    EXPECT_TRUE(eventually([&] { return !site.requestsFor("/a").empty(); }));
    EXPECT_THAT(local.requests(), testing::IsEmpty());
    EXPECT_THAT(site.requestsFor("/announce"), testing::IsEmpty());
    await(service.dispose());
}

TEST(TorrentStreamServer, AnswersRangesAtItsSecretAddress)
{
    const TempFolder folder;
    const MadeTorrent torrent;
    folder.write("sub/电影 1.mkv", torrent.video());
    const auto store = must(
        await(PieceStore::open(folder.path(), *torrent.metainfo.mainFile(), torrent.metainfo)));
    // The callback holds references to these two, so they are declared before the server and
    // outlive it. A read is granted while its start lies below `available`.
    std::int64_t available = MadeTorrent::kVideoLength;
    std::optional<bool> background;
    const auto server =
        must(TorrentStreamServer::start(*store, [&](std::int64_t start, std::int64_t, bool behind) {
            background = behind;
            return taskOf(readyFuture<bool>(start < available));
        }));
    const auto ask = [&](const QString& url, const QString& range, QStringList options = {}) {
        // Given "Range:" with no value, curl sends no such header. The content range then prints
        // as nothing, which leaves two spaces in answers like "200  240000".
        return curl(url, options << "-H" << "Range:" + range << "-o" << "/dev/null" << "-w"
                                 << "%{http_code} %header{content-range} %{size_download}");
    };
    const QString url = server->url();
    // A suffix longer than the file is cut to the whole file, and of several ranges just the first
    // is answered. A start at or past the end gives 416, while a reversed or unreadable range is
    // ignored and gives 200.
    const std::pair<QString, QByteArray> cases[] = {
        {"", "200  240000"},
        {"bytes=100-", "206 bytes 100-239999/240000 239900"},
        {"bytes=-300", "206 bytes 239700-239999/240000 300"},
        {"bytes=-999999", "206 bytes 0-239999/240000 240000"},
        {"bytes=0-99,200-299", "206 bytes 0-99/240000 100"},
        {"bytes=240000-", "416 bytes */240000 0"},
        {"bytes=500-100", "200  240000"},
        {"bytes=abc", "200  240000"},
    };
    for (const auto& [range, answer] : cases)
        EXPECT_EQ(ask(url, range), answer) << range.toStdString();
    // The optional also shows that the callback ran at all: an unset value equals neither true nor
    // false.
    EXPECT_EQ(background, false);
    const QString behind = backgroundReadingAddress(url);
    EXPECT_EQ(ask(behind, "bytes=100-"), "206 bytes 100-239999/240000 239900");
    EXPECT_EQ(background, true);
    EXPECT_EQ(backgroundReadingAddress(behind), behind);
    EXPECT_EQ(backgroundReadingAddress("http://127.0.0.1:1/f/x"), "http://127.0.0.1:1/f/x");
    EXPECT_THAT(
        url.toStdString(),
        testing::MatchesRegex("http://127.0.0.1:[0-9]+/t/[0-9a-f]{16}/%E7%94%B5%E5%BD%B1%201.mkv"));
    // A different key is refused, whereas the file name after the right key is not compared, as
    // the request for "any" shows.
    EXPECT_EQ(ask(resolveUrl(url, "../0123456789abcdef/a"), ""), "404  0");
    EXPECT_THAT(curl(resolveUrl(url, "any"), {"--head"}).toStdString(),
                HasSubstr("video/x-matroska"));

    // A piece that does not come cuts the response short, which curl counts as a failure.
    available = 65536;
    // The callback refuses reads from 65,536 on, after the headers have promised 240,000 bytes.
    // `runTool` turns curl's failing exit code into this exception.
    EXPECT_THROW(curl(url), std::runtime_error);
}

}  // namespace
}  // namespace vl::test
