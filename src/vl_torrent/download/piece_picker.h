#pragma once

#include "vl_core/time.h"
#include "vl_torrent/format/peer_wire.h"
#include "vl_torrent/format/torrent_metainfo.h"

#include <map>
#include <set>
#include <span>

namespace vl {

// Decides which block to ask of which peer, and puts the answers together into pieces. It does no
// I/O. What the player waits for comes first, then what is under way, then the file in order.
class PiecePicker {
public:
    using PeerKey = int;

    static constexpr std::uint32_t kBlockBytes = 16 * kKiB;
    static constexpr std::size_t kRequestsPerPeer = 2;

    // All its blocks have arrived. It is not chosen again before `settle` says how it ended.
    struct FinishedPiece {
        int index;
        QByteArray bytes;
        std::set<PeerKey> sources;
    };

    // Only `wanted` pieces are ever asked for. `metainfo` must outlive the picker.
    PiecePicker(const TorrentMetainfo& metainfo, PieceRange wanted, Clock clock);

    void addPieces(PeerKey peer, std::span<const int> pieces);

    // What was asked of a peer that chokes or leaves can be asked of others.
    void release(PeerKey peer);
    void remove(PeerKey peer);

    // Whether the peer has let a piece stall and has delivered nothing since.
    bool isSlow(PeerKey peer) const;

    // Absent when the peer has enough to do, or nothing that we need.
    std::optional<BlockRequest> nextRequest(PeerKey peer, std::span<const PieceRange> waited);

    // A block that was not asked of this peer is ignored.
    std::optional<FinishedPiece> receive(PeerKey peer, const PieceProtocol::Block& block);

    // A piece that was not stored is fetched again, from a single peer, to tell who spoils it.
    void settle(int index, bool stored);

    // Gives up the pieces on which nothing has moved for a while; they begin again.
    void reclaimStalledJobs();

private:
    enum class PieceState : std::uint8_t { Missing, UnderWay, Stored };

    struct Peer {
        std::vector<bool> has;  // from the first wanted piece on
        std::vector<BlockRequest> inFlight;
        bool slow = false;
    };

    struct Job {
        QByteArray bytes;
        std::set<std::uint32_t> unasked;  // offsets of blocks
        std::int64_t missingBytes = 0;
        std::set<PeerKey> sources;
        Timestamp lastActivity;
    };

    PieceState& stateOf(int index) { return states_[index - wanted_.first]; }
    bool canServe(PeerKey peer, int index);
    std::optional<int> choosePiece(PeerKey peer, std::span<const PieceRange> waited);
    std::optional<int> readAhead(PeerKey peer);
    Job& jobFor(int index);
    void abandon(int index);

    const TorrentMetainfo& metainfo_;
    PieceRange wanted_;
    Clock clock_;
    std::vector<PieceState> states_;
    int underWay_ = 0;
    int cursor_ = 0;  // from the first wanted piece on
    std::set<int> spoiled_;
    std::map<int, Job> jobs_;
    std::map<PeerKey, Peer> peers_;
};

}  // namespace vl
