#pragma once

#include "vl_torrent/discovery/dht_client.h"
#include "vl_torrent/discovery/tracker_client.h"
#include "vl_torrent/download/peer_connection.h"
#include "vl_torrent/download/piece_picker.h"
#include "vl_torrent/download/piece_store.h"

#include <list>

namespace vl {

// Downloads the main file of one torrent into its store, for as long as the session lives. It only
// connects outwards and uploads nothing.
class TorrentSession {
public:
    static constexpr Duration kRangeTimeout = 45s;

    // `store` must outlive the session. The DHT is never asked about a private torrent.
    TorrentSession(PieceStore& store, TrackerClient trackerClient, std::optional<DhtClient> dht);

    // Announces to the torrent's own trackers and begins.
    Task<> start();

    // Announces once to those of `trackers` that are not the torrent's own.
    Task<> addTrackers(QStringList trackers);

    void addPeers(const std::vector<PeerAddress>& peers);

    // Fetches these bytes of the main file ahead of all others, and those of the player ahead of
    // everything that another reader waits for. False when they are not stored in time. The
    // waiting flow must not outlive the session.
    Task<bool> rangeStored(std::int64_t start, std::int64_t length, bool forThePlayer = true,
                           Duration timeout = kRangeTimeout);

private:
    struct PeerLink {
        PiecePicker::PeerKey key;
        PeerConnection connection;
        bool choked = true;
        int spoiledPieces = 0;
    };

    struct RangeWait {
        PieceRange pieces;
        bool forThePlayer = true;
        Promise<> stored;
    };

    Task<> announceAll(QStringList trackers);
    Task<> reannounce();
    Task<> discoverViaDht();
    Task<> pumpRegularly();
    void pump();

    void fillPeers();
    Task<> serve(PeerAddress address);
    Task<> converse(PeerLink* link);
    void handleMessage(PeerLink& link, const PeerMessage& message);
    void schedule(PeerLink& link);
    Task<> commit(PiecePicker::FinishedPiece piece);

    PieceStore& store_;
    TrackerClient trackerClient_;
    std::optional<DhtClient> dht_;
    QByteArray peerId_ = TrackerClient::generatePeerId();
    PieceRange pieces_;
    PiecePicker picker_;
    PeerSet candidates_;
    QSet<QString> contacted_;  // the addresses of the links and of the attempts to make one
    std::map<PiecePicker::PeerKey, PeerLink*> links_;
    PiecePicker::PeerKey nextKey_ = 0;
    std::list<RangeWait> waits_;  // the player's first, each kind in order of arrival
    Scope scope_;
};

}  // namespace vl
