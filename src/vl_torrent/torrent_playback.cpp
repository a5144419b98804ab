/*
 * Opens a torrent for playback, from a .torrent file or a magnet link, and serves its main file
 * through a local stream server. Both ways first obtain the metainfo, a magnet link from its
 * cached copy or else from peers, and then meet in open. There the store is opened first, a
 * download session is added if the file is incomplete, and the server is put on top. The session
 * and the server refer to the store, and the server's callback to the session, which dictates the
 * order of disposal.
 */
#include "vl_torrent/torrent_playback.h"

#include "vl_core/endpoints.h"
#include "vl_core/url.h"
#include "vl_platform/files.h"
#include "vl_torrent/discovery/peer_gathering.h"
#include "vl_torrent/download/metadata_fetcher.h"

#include <QDir>

namespace vl {
namespace {

constexpr Duration kMetadataTimeout = 25s;
constexpr auto kInfoFileName = "/info.bin";

Future<std::optional<TorrentMetainfo>> loadCachedInfo(const QString& directory,
                                                      const QByteArray& infoHash)
{
    // Captures are copies, because the worker may run after the caller's references are gone.
    return runOnWorker([=] {
        const QByteArray bytes = readFile(directory + kInfoFileName).value_or(QByteArray());
        auto metainfo = TorrentMetainfo::fromInfoBytes(bytes);
        // The directory is named after 12 digits of the hash alone, so the full hash decides
        // whether the content is this torrent's. A missing or damaged file counts as no cache.
        return metainfo && metainfo->infoHash == infoHash ? metainfo : std::nullopt;
    });
}

// Without it, a magnet link only has to ask its peers again.
Future<> saveCachedInfo(const QString& directory, const QByteArray& infoBytes)
{
    return runOnWorker([=] {
        QDir().mkpath(directory);
        std::ignore = writeFileAtomically(directory + kInfoFileName, infoBytes);
    });
}

}  // namespace

Result<TorrentMetainfo> readTorrentFile(const QString& path)
{
    if (!QFile::exists(path))
        return Err(ParseFailure("种子文件已不存在"));
    const auto bytes = readFile(path);
    if (!bytes)
        return Err(ParseFailure("读取种子文件失败：" + bytes.error().cause));
    auto metainfo = TorrentMetainfo::fromTorrentBytes(*bytes);
    if (!metainfo)
        return Err(ParseFailure("这个文件不是有效的种子"));
    return std::move(*metainfo);
}

TorrentNetwork TorrentNetwork::standard()
{
    // Each setting is one string with addresses separated by spaces; doubled spaces yield no empty
    // entries.
    return {endpoints::kFallbackTrackers.address().split(u' ', Qt::SkipEmptyParts),
            endpoints::kDhtRouters.address().split(u' ', Qt::SkipEmptyParts)};
}

Failure torrentOpeningFailed(const Failure& cause)
{
    return NetworkFailure("打开种子失败", cause.toString() + ": " + cause.cause);
}

Task<TorrentPlayback::Opened> TorrentPlayback::fromTorrentFile(QString path,
                                                               QString torrentsDirectory,
                                                               std::optional<QString> fetchedFrom)
{
    auto metainfo = co_await runOnWorker([path] { return readTorrentFile(path); });
    if (!metainfo)
        co_return Err(metainfo.error());
    // For a torrent that was fetched from an address, trackers to which that address may not lead
    // are dropped before anything contacts them.
    if (fetchedFrom) {
        metainfo->trackers.removeIf(
            [&](const QString& tracker) { return !mayLeadTo(*fetchedFrom, tracker); });
    }
    const QString directory = torrentsDirectory + '/' + shortHash(metainfo->infoHash);
    // Saving the info here too lets a later magnet link for the same torrent skip asking peers.
    co_await saveCachedInfo(directory, metainfo->infoBytes);
    co_return co_await open(directory, *metainfo, {.trackerClient = TrackerClient()});
}

// The link must have an info hash, which MagnetLink::parse does not guarantee; it is dereferenced
// unchecked.
Task<TorrentPlayback::Opened>
TorrentPlayback::fromMagnet(MagnetLink link, QString torrentsDirectory, TorrentNetwork network)
{
    const QString directory = torrentsDirectory + '/' + shortHash(*link.infoHash);
    const Sources sources{.trackerClient = TrackerClient(),
                          .dht = DhtClient(network.dhtRouters),
                          .extraTrackers =
                              link.trackers.isEmpty() ? network.fallbackTrackers : link.trackers};
    auto metainfo = co_await loadCachedInfo(directory, *link.infoHash);
    if (!metainfo) {
        auto fetched = co_await fetchMetainfo(link, sources);
        if (!fetched)
            co_return Err(fetched.error());
        metainfo = std::move(*fetched);
        co_await saveCachedInfo(directory, metainfo->infoBytes);
    }
    co_return co_await open(directory, std::move(*metainfo), sources);
}

Task<Result<TorrentMetainfo>> TorrentPlayback::fetchMetainfo(MagnetLink link, Sources sources)
{
    const auto peers = co_await gatherPeers(*sources.dht, *link.infoHash, sources.trackerClient,
                                            sources.extraTrackers);
    if (peers.empty()) {
        co_return Err(ParseFailure(
            link.trackers.isEmpty()
                ? "没找到可连接的节点：这条磁力链没带 tracker，补上的公共 tracker 也没回应"
                : "没找到可连接的节点：tracker 没回应，DHT 也没找到做种者，稍后再试一次"));
    }
    // Peers see the same peer id as the trackers.
    const MetadataFetcher fetcher(*link.infoHash, sources.trackerClient.peerId());
    auto metainfo = co_await fetcher.fetchFromAny(peers, kMetadataTimeout);
    if (!metainfo)
        co_return Err(ParseFailure("找到了节点但没连上做种者，稍后再试一次"));
    co_return std::move(*metainfo);
}

Task<TorrentPlayback::Opened> TorrentPlayback::open(QString directory, TorrentMetainfo metainfo,
                                                    Sources sources)
{
    // This is a copy, so it stays valid when the metainfo is moved into the store below.
    const auto mainFile = metainfo.mainFile();
    if (!mainFile)
        co_return Err(ParseFailure("这个种子里没有可以播放的文件"));
    auto store = co_await PieceStore::open(directory, *mainFile, std::move(metainfo));
    if (!store)
        co_return Err(torrentOpeningFailed(store.error()));

    std::unique_ptr<TorrentPlayback> playback(new TorrentPlayback);
    playback->store_ = std::move(*store);
    // A complete file needs no peers: session_ stays null, and the callback below reports each
    // range as ready.
    if (!playback->store_->isFileComplete()) {
        playback->session_ =
            std::make_unique<TorrentSession>(*playback->store_, sources.trackerClient, sources.dht);
    }
    // The callback outlives this coroutine, so it captures the plain pointer by value. The
    // playback owns the session and removes the server before it.
    TorrentSession* session = playback->session_.get();
    auto server = TorrentStreamServer::start(
        *playback->store_, [session](std::int64_t start, std::int64_t length, bool background) {
            return session ? session->rangeStored(start, length, !background)
                           : taskOf(readyFuture<bool>(true));
        });
    if (!server)
        co_return Err(torrentOpeningFailed(server.error()));
    playback->server_ = std::move(*server);
    // Downloading starts once the server is up, so a server that fails to start returns before the
    // session is started.
    if (session) {
        co_await session->start();
        co_await session->addTrackers(sources.extraTrackers);
    }
    co_return playback;
}

Future<> TorrentPlayback::dispose()
{
    // The server goes first, as its callback uses the session; then the session, which refers to
    // the store. The store closes last, and the caller waits on its future.
    server_.reset();
    session_.reset();
    return store_->dispose();
}

}  // namespace vl
