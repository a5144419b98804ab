#pragma once

#include "vl_async/task.h"
#include "vl_core/time.h"
#include "vl_torrent/discovery/peer_address.h"

namespace vl {

// What we tell a tracker: always that we have just started and have transferred nothing.
struct Announcement {
    static constexpr int kPeersWanted = 200;

    QByteArray infoHash;
    QByteArray peerId;
    std::int64_t left = 0;  // bytes still missing
};

// A tracker's datagram: the action and transaction it answers, and what follows them.
struct UdpTrackerReply {
    std::uint32_t action = 0;
    std::uint32_t transaction = 0;
    QByteArray body;
};

// Absent for a datagram too short to be a reply.
std::optional<UdpTrackerReply> parseUdpTrackerReply(QByteArrayView datagram);

// The peers listed in the body of the reply to an announce.
std::vector<PeerAddress> peersOfUdpAnnounce(QByteArrayView body);

// Announces over UDP (BEP 15). `timeout` limits each step; after any failure there are no peers.
Task<std::vector<PeerAddress>> announceOverUdp(PeerAddress tracker, Announcement announcement,
                                               Duration timeout);

}  // namespace vl
