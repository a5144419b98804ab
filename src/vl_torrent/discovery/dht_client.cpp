#include "vl_torrent/discovery/dht_client.h"

#include "vl_async/waiting.h"
#include "vl_core/bytes.h"
#include "vl_core/random.h"
#include "vl_torrent/discovery/datagram_socket.h"
#include "vl_torrent/format/bencode.h"

namespace vl {
namespace {

constexpr Duration kTimeout = 15s;
constexpr Duration kNeighboursWait = 1200ms;
constexpr Duration kTargetWait = 1300ms;
constexpr Duration kPassWait = 4s;
constexpr int kPasses = 3;
constexpr int kNodesPerPass = 20;
constexpr int kNodeIdBytes = 20;
constexpr int kTransactionBytes = 4;

std::vector<PeerAddress> parseNodes(QByteArrayView nodes)
{
    QByteArray addresses;
    for (ByteReader reader(nodes); !reader.atEnd();) {
        reader.skip(kNodeIdBytes);
        addresses.append(reader.bytes(kCompactPeerBytes));
    }
    return parseCompactPeers(addresses);
}

class Lookup {
public:
    Lookup(QByteArray nodeId, QByteArray infoHash)
        : nodeId_(std::move(nodeId)), infoHash_(std::move(infoHash))
    {
        scope_.spawn(listen());
    }

    const PeerSet& peers() const { return peers_; }

    Task<> run(QStringList routers)
    {
        for (const QString& router : routers)
            scope_.spawn(
                bootstrapFrom({router.section(u':', 0, -2), router.section(u':', -1).toInt()}));
        co_await sleep(kNeighboursWait + kTargetWait);

        std::size_t asked = 0;
        for (int pass = 0; pass < kPasses && peers_.isEmpty(); ++pass) {
            const auto& nodes = nodes_.addresses();
            if (asked == nodes.size())
                break;
            for (const auto end = std::min(asked + kNodesPerPass, nodes.size()); asked < end;
                 ++asked) {
                socket_.send(query("get_peers", "info_hash", infoHash_),
                             QHostAddress(nodes[asked].host), nodes[asked].port);
            }
            co_await sleep(kPassWait);
        }
    }

private:
    // Each router on its own, so that a name that does not resolve holds up no other.
    Task<> bootstrapFrom(PeerAddress router)
    {
        const auto host = router.isValid() ? co_await resolveHost(router.host) : std::nullopt;
        if (!host)
            co_return;
        socket_.send(query("find_node", "target", nodeId_), *host, router.port);
        co_await sleep(kNeighboursWait);
        socket_.send(query("find_node", "target", infoHash_), *host, router.port);
    }

    QByteArray query(QByteArrayView method, const char* argument, const QByteArray& value) const
    {
        return bencode::dict({{"t", bencode::bytes(randomBytes(kTransactionBytes))},
                              {"y", bencode::bytes("q")},
                              {"q", bencode::bytes(method)},
                              {"a", bencode::dict({{"id", bencode::bytes(nodeId_)},
                                                   {argument, bencode::bytes(value)}})}});
    }

    Task<> listen()
    {
        for (;;) {
            const QNetworkDatagram datagram = co_await socket_.receiveWithSender();
            const QString sender = datagram.senderAddress().toString();
            const DhtReply reply = parseDhtReply(datagram.data());
            peers_.add(peersThatMayBeReached(sender, reply.peers));
            nodes_.add(peersThatMayBeReached(sender, reply.nodes));
        }
    }

    QByteArray nodeId_;
    QByteArray infoHash_;
    PeerSet nodes_;
    PeerSet peers_;
    DatagramSocket socket_;
    Scope scope_;
};

}  // namespace

DhtReply parseDhtReply(QByteArrayView datagram)
{
    const auto message = BencodeNode::decode(datagram);
    if (!message)
        return {};
    const BencodeNode& reply = (*message)["r"];
    DhtReply parsed;
    for (const BencodeNode& value : reply["values"].items()) {
        if (const auto compact = value.bytes(); compact && compact->size() == kCompactPeerBytes)
            std::ranges::copy(parseCompactPeers(*compact), std::back_inserter(parsed.peers));
    }
    parsed.nodes = parseNodes(reply["nodes"].bytes().value_or(QByteArrayView()));
    return parsed;
}

DhtClient::DhtClient(QStringList routers)
    : routers_(std::move(routers)), nodeId_(randomBytes(kNodeIdBytes))
{}

Task<std::vector<PeerAddress>> DhtClient::findPeers(QByteArray infoHash) const
{
    Lookup lookup(nodeId_, std::move(infoHash));
    co_await withTimeout(lookup.run(routers_), kTimeout);
    co_return lookup.peers().addresses();
}

}  // namespace vl
