#pragma once

#include <QSet>
#include <QString>

#include <vector>

namespace vl {

struct PeerAddress {
    QString host;
    int port = 0;

    bool isValid() const;
    QString toString() const { return host + ':' + QString::number(port); }

    bool operator==(const PeerAddress&) const = default;
};

constexpr int kCompactPeerBytes = 6;

// The valid ones of a run of IPv4 addresses with their ports.
std::vector<PeerAddress> parseCompactPeers(QByteArrayView bytes);

// The addresses that the host `source` named, but none on this machine unless it is there itself:
// an outside tracker or node must not send us to the services that listen on loopback.
std::vector<PeerAddress> peersThatMayBeReached(const QString& source,
                                               std::vector<PeerAddress> peers);

// Distinct addresses in the order in which they were first seen. Strangers supply them, so it
// takes no more than a client could ever try.
class PeerSet {
public:
    void add(const std::vector<PeerAddress>& peers);

    const std::vector<PeerAddress>& addresses() const { return addresses_; }
    bool isEmpty() const { return addresses_.empty(); }

    // The address that has waited longest; it can be added again.
    PeerAddress takeFirst();

private:
    std::vector<PeerAddress> addresses_;
    QSet<QString> known_;
};

}  // namespace vl
