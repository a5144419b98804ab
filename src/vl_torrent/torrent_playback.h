#pragma once

#include "vl_torrent/download/torrent_session.h"
#include "vl_torrent/format/magnet_link.h"
#include "vl_torrent/torrent_stream_server.h"

namespace vl {

// Where peers are sought when a magnet link does not say.
struct TorrentNetwork {
    QStringList fallbackTrackers;
    QStringList dhtRouters;  // each as "host:port"

    // Well-known public ones.
    static TorrentNetwork standard();
};

// The .torrent file at `path`; a ParseFailure tells the learner why it cannot be used. Blocks.
Result<TorrentMetainfo> readTorrentFile(const QString& path);

// One open torrent: its store, its download and the loopback address at which its main file plays.
// Its files lie in a folder of the torrents directory, where a later playback finds them again.
// A ParseFailure blames the torrent or its swarm, a NetworkFailure this machine.
class TorrentPlayback {
public:
    using Opened = Result<std::unique_ptr<TorrentPlayback>>;

    // `fetchedFrom` is the address that the file was fetched from, if any: the trackers that the
    // file names are asked only where that address may lead (`mayLeadTo`).
    static Task<Opened> fromTorrentFile(QString path, QString torrentsDirectory,
                                        std::optional<QString> fetchedFrom = {});

    // `link` has an info hash.
    static Task<Opened> fromMagnet(MagnetLink link, QString torrentsDirectory,
                                   TorrentNetwork network);

    QString url() const { return server_->url(); }

    // Cuts off the responses and the peers, and answers when the state is saved.
    Future<> dispose();

private:
    struct Sources {
        TrackerClient trackerClient;
        std::optional<DhtClient> dht;
        QStringList extraTrackers;
    };

    TorrentPlayback() = default;

    static Task<Result<TorrentMetainfo>> fetchMetainfo(MagnetLink link, Sources sources);
    static Task<Opened> open(QString directory, TorrentMetainfo metainfo, Sources sources);

    std::unique_ptr<PieceStore> store_;
    std::unique_ptr<TorrentSession> session_;  // none when the file was complete on disk
    std::unique_ptr<TorrentStreamServer> server_;
};

// What the learner is told when the disk or a socket, not the torrent, is at fault.
Failure torrentOpeningFailed(const Failure& cause);

}  // namespace vl
