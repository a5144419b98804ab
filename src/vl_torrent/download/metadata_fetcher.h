#pragma once

#include "vl_async/task.h"
#include "vl_core/time.h"
#include "vl_torrent/discovery/peer_address.h"
#include "vl_torrent/format/torrent_metainfo.h"

namespace vl {

// Gets the info dictionary of a magnet link from its peers (BEP 9). Only a dictionary that has the
// link's hash is ever answered.
class MetadataFetcher {
public:
    MetadataFetcher(QByteArray infoHash, QByteArray peerId)
        : infoHash_(std::move(infoHash)), peerId_(std::move(peerId))
    {}

    // Tries a few peers at a time, in the order given, until one delivers or `timeout` is over.
    Task<std::optional<TorrentMetainfo>> fetchFromAny(std::vector<PeerAddress> peers,
                                                      Duration timeout) const;

    Task<std::optional<TorrentMetainfo>> fetchFromPeer(PeerAddress peer) const;

private:
    QByteArray infoHash_;
    QByteArray peerId_;
};

}  // namespace vl
