#pragma once

#include "vl_torrent/torrent_playback.h"

namespace vl {

class VlHttpClient;

// Turns magnet links, the addresses of .torrent files and their paths on this machine into
// loopback addresses that play while they download. A torrent stays open, at one address, until
// the service is disposed.
class TorrentPlaybackService {
public:
    // `client` must outlive the service.
    TorrentPlaybackService(QString torrentsDirectory, VlHttpClient& client,
                           TorrentNetwork network = TorrentNetwork::standard());

    // The address to play. Any other kind of input comes back unchanged.
    Future<Result<QString>> resolve(const QString& input);

    // Cancels the openings under way, closes every torrent and saves how far it got.
    Task<> dispose();

private:
    Task<Result<QString>> fromRemoteTorrent(QString input);
    Task<Result<QString>> fromLocalTorrent(QString path);
    Task<Result<QString>> fromMagnet(QString input);
    Future<Result<QString>> openOnce(const QByteArray& infoHash,
                                     Task<TorrentPlayback::Opened> opening);
    Task<Result<QString>> adopt(QByteArray infoHash, Task<TorrentPlayback::Opened> opening);

    QString torrentsDirectory_;
    VlHttpClient& client_;
    TorrentNetwork network_;
    std::map<QString, QString> urlsByAddress_;

    // By info hash, for two playbacks of one torrent would write the same files.
    std::map<QByteArray, Future<Result<QString>>> openings_;
    std::vector<std::unique_ptr<TorrentPlayback>> playbacks_;
    Scope scope_;
};

}  // namespace vl
