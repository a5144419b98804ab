#include "vl_torrent/discovery/peer_address.h"

#include "vl_core/bytes.h"
#include "vl_core/url.h"

#include <QHostAddress>

namespace vl {
namespace {

constexpr qsizetype kMaxAddresses = 4096;

}  // namespace

bool PeerAddress::isValid() const
{
    return !host.isEmpty() && host != u"0.0.0.0" && port > 0 && std::in_range<std::uint16_t>(port);
}

std::vector<PeerAddress> parseCompactPeers(QByteArrayView bytes)
{
    std::vector<PeerAddress> peers;
    ByteReader reader(bytes);
    while (reader.remaining() >= kCompactPeerBytes && std::ssize(peers) < kMaxAddresses) {
        PeerAddress peer{QHostAddress(reader.u32be()).toString(), reader.u16be()};
        if (peer.isValid())
            peers.push_back(std::move(peer));
    }
    return peers;
}

std::vector<PeerAddress> peersThatMayBeReached(const QString& source,
                                               std::vector<PeerAddress> peers)
{
    if (!isLoopbackHost(source))
        std::erase_if(peers, [](const PeerAddress& peer) { return isLoopbackHost(peer.host); });
    return peers;
}

void PeerSet::add(const std::vector<PeerAddress>& peers)
{
    for (const PeerAddress& peer : peers) {
        if (known_.size() < kMaxAddresses && !known_.contains(peer.toString())) {
            known_.insert(peer.toString());
            addresses_.push_back(peer);
        }
    }
}

PeerAddress PeerSet::takeFirst()
{
    PeerAddress first = std::move(addresses_.front());
    addresses_.erase(addresses_.begin());
    known_.remove(first.toString());
    return first;
}

}  // namespace vl
