/*
 * Turns the learner's input into a loopback address and keeps the torrents behind such addresses
 * open. Each kind of torrent input has a coroutine that finds the info hash, and all three meet in
 * openOnce, which starts one opening per hash. A successful opening moves into playbacks_ and
 * stays there until dispose. Two maps spare repeated work: urlsByAddress_ by input, openings_ by
 * info hash.
 */
#include "vl_torrent/torrent_playback_service.h"

#include "vl_core/online_input.h"
#include "vl_http/http_client.h"
#include "vl_netsource/sources/online_source.h"
#include "vl_platform/files.h"

#include <QDir>
#include <QUrl>

namespace vl {

TorrentPlaybackService::TorrentPlaybackService(QString torrentsDirectory, VlHttpClient& client,
                                               TorrentNetwork network)
    : torrentsDirectory_(std::move(torrentsDirectory)),
      client_(client),

      network_(std::move(network))
{}

Future<Result<QString>> TorrentPlaybackService::resolve(const QString& input)
{
    const OnlineSource source = OnlineSource::classify(input);
    if (source.kind == OnlineSourceKind::Magnet)
        return scope_.start(fromMagnet(source.text));
    // Local paths and web addresses share the kind TorrentFile, so the path test comes first and
    // the rest is fetched.
    if (source.kind == OnlineSourceKind::TorrentFile
        && OnlineInput::looksLikeLocalPath(source.text))
        return scope_.start(fromLocalTorrent(source.text));
    if (source.kind == OnlineSourceKind::TorrentFile)
        return scope_.start(fromRemoteTorrent(source.text));
    return readyFuture<Result<QString>>(input);
}

Task<> TorrentPlaybackService::dispose()
{
    // Cancelled before the containers are emptied, for adopt writes to both openings_ and
    // playbacks_.
    scope_.cancel();
    urlsByAddress_.clear();
    openings_.clear();
    // The exchange empties playbacks_ at once, so the loop walks a vector of its own that cannot
    // change during a co_await.
    for (const auto& playback : std::exchange(playbacks_, {}))
        co_await playback->dispose();
}

Task<Result<QString>> TorrentPlaybackService::fromRemoteTorrent(QString input)
{
    // Only successes are entered here, so an address that failed is fetched anew the next time.
    if (urlsByAddress_.contains(input))
        co_return urlsByAddress_.at(input);
    if (!QUrl(input).isValid())
        co_return Err(ParseFailure("种子地址不合法"));
    const auto bytes = co_await client_.getBytes(input);
    if (!bytes)
        co_return Err(bytes.error());
    const auto metainfo =
        co_await runOnWorker([bytes = *bytes] { return TorrentMetainfo::fromTorrentBytes(bytes); });
    if (!metainfo)
        co_return Err(ParseFailure("这个地址返回的不是有效的种子文件"));

    // Named after the info hash, so one torrent fetched from two addresses ends in the same file.
    const QString path = torrentsDirectory_ + '/' + shortHash(metainfo->infoHash) + ".torrent";
    const auto saved = co_await runOnWorker([directory = torrentsDirectory_, path, bytes = *bytes] {
        QDir().mkpath(directory);
        return writeFileAtomically(path, bytes);
    });
    if (!saved)
        co_return Err(torrentOpeningFailed(saved.error()));
    const auto url = co_await openOnce(
        metainfo->infoHash, TorrentPlayback::fromTorrentFile(path, torrentsDirectory_, input));
    if (url)
        urlsByAddress_[input] = *url;
    co_return url;
}

// The learner's own file, read where it is.
Task<Result<QString>> TorrentPlaybackService::fromLocalTorrent(QString path)
{
    if (urlsByAddress_.contains(path))
        co_return urlsByAddress_.at(path);
    const auto metainfo = co_await runOnWorker([path] { return readTorrentFile(path); });
    if (!metainfo)
        co_return Err(metainfo.error());
    const auto url = co_await openOnce(metainfo->infoHash,
                                       TorrentPlayback::fromTorrentFile(path, torrentsDirectory_));
    if (url)
        urlsByAddress_[path] = *url;
    co_return url;
}

Task<Result<QString>> TorrentPlaybackService::fromMagnet(QString input)
{
    const auto link = MagnetLink::parse(input);
    if (!link || !link->infoHash)
        co_return Err(ParseFailure("这条磁力链里没有可用的种子指纹"));
    // The hash comes from the link itself, so openOnce finds a known torrent without any help from
    // urlsByAddress_.
    co_return co_await openOnce(*link->infoHash,
                                TorrentPlayback::fromMagnet(*link, torrentsDirectory_, network_));
}

// A later caller with the same hash gets a copy of the first future, pending or finished, and its
// own `opening` is dropped without being awaited.
Future<Result<QString>> TorrentPlaybackService::openOnce(const QByteArray& infoHash,
                                                         Task<TorrentPlayback::Opened> opening)
{
    if (!openings_.contains(infoHash))
        openings_.emplace(infoHash, scope_.start(adopt(infoHash, std::move(opening))));
    return openings_.at(infoHash);
}

// `infoHash` is taken by value because the coroutine needs it after a suspension, when the
// caller's own may be gone.
Task<Result<QString>> TorrentPlaybackService::adopt(QByteArray infoHash,
                                                    Task<TorrentPlayback::Opened> opening)
{
    auto playback = co_await opening;
    if (!playback) {
        // Without this, openings_ would answer each later attempt at this torrent with the old
        // failure.
        openings_.erase(infoHash);
        co_return Err(playback.error());
    }
    co_return playbacks_.emplace_back(std::move(*playback))->url();
}

}  // namespace vl
