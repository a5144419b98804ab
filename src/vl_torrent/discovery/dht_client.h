#pragma once

#include "vl_async/task.h"
#include "vl_core/time.h"
#include "vl_torrent/discovery/peer_address.h"

#include <QStringList>

namespace vl {

// Asks the DHT (BEP 5) for a torrent's peers. Each look-up is short and stands alone: no routing
// table is kept, no query is answered and nothing is announced. Cheap to copy.
// What a node's reply to a query holds: peers of the torrent, and nodes closer to it.
struct DhtReply {
    std::vector<PeerAddress> peers;
    std::vector<PeerAddress> nodes;
};

// Of one datagram; empty for one that is no reply.
DhtReply parseDhtReply(QByteArrayView datagram);

class DhtClient {
public:
    // `routers` are the nodes to start from, each as "host:port".
    explicit DhtClient(QStringList routers);

    // Empty when none were found in time, for whatever reason.
    Task<std::vector<PeerAddress>> findPeers(QByteArray infoHash) const;

private:
    QStringList routers_;
    QByteArray nodeId_;
};

}  // namespace vl
