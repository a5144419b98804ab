#include "vl_torrent/discovery/udp_tracker.h"

#include "vl_async/waiting.h"
#include "vl_torrent/discovery/datagram_socket.h"
#include "vl_torrent/format/peer_wire.h"

#include <QRandomGenerator>

namespace vl {
namespace {

enum class Action : std::uint32_t { Connect = 0, Announce = 1 };

constexpr std::uint64_t kProtocolId = 0x41727101980;
constexpr std::uint32_t kEventStarted = 2;
constexpr std::uint32_t kTransactionIds = 65535;
constexpr std::uint32_t kKeys = 0x7FFFFFFF;
constexpr int kSwarmCountersBytes = 12;  // interval, leechers and seeders
constexpr Duration kResendInterval = 1500ms;

QByteArray announceBody(const Announcement& announcement)
{
    QByteArray body = announcement.infoHash + announcement.peerId;
    appendBigEndian<std::uint64_t>(body, 0);  // downloaded
    appendBigEndian<std::int64_t>(body, announcement.left);
    appendBigEndian<std::uint64_t>(body, 0);  // uploaded
    appendBigEndian<std::uint32_t>(body, kEventStarted);
    appendBigEndian<std::uint32_t>(body, 0);  // our address: the sender's
    appendBigEndian<std::uint32_t>(body, QRandomGenerator::global()->bounded(kKeys));
    appendBigEndian<std::uint32_t>(body, Announcement::kPeersWanted);
    appendBigEndian<std::uint16_t>(body, kAnnouncedPort);
    return body;
}

class Conversation {
public:
    Conversation(const QHostAddress& host, int port) : host_(host), port_(port) {}

    // Sends the request until it is answered. Answers the reply's body, which is empty when the
    // tracker refuses.
    Task<QByteArray> exchange(std::uint64_t connection, Action action, QByteArray body)
    {
        const std::uint32_t transaction = nextTransaction_++;
        QByteArray request;
        appendBigEndian<std::uint64_t>(request, connection);
        appendBigEndian<std::uint32_t>(request, static_cast<std::uint32_t>(action));
        appendBigEndian<std::uint32_t>(request, transaction);
        for (;;) {
            socket_.send(request + body, host_, port_);
            if (auto reply = co_await withTimeout(replyTo(action, transaction), kResendInterval))
                co_return *reply;
        }
    }

private:
    Task<QByteArray> replyTo(Action action, std::uint32_t transaction)
    {
        for (;;) {
            const auto reply = parseUdpTrackerReply(co_await socket_.receive());
            if (reply && reply->transaction == transaction)
                co_return Action{reply->action} == action ? reply->body : QByteArray();
        }
    }

    QHostAddress host_;
    int port_;
    std::uint32_t nextTransaction_ = QRandomGenerator::global()->bounded(kTransactionIds);
    DatagramSocket socket_;
};

}  // namespace

Task<std::vector<PeerAddress>> announceOverUdp(PeerAddress tracker, Announcement announcement,
                                               Duration timeout)
{
    const auto host = co_await withTimeout(resolveHost(tracker.host), timeout);
    if (!host || !*host)
        co_return {};
    Conversation conversation(**host, tracker.port);
    const auto connected =
        co_await withTimeout(conversation.exchange(kProtocolId, Action::Connect, {}), timeout);
    if (!connected || connected->size() < qsizetype{sizeof(std::uint64_t)})
        co_return {};
    const auto announced =
        co_await withTimeout(conversation.exchange(ByteReader(*connected).u64be(), Action::Announce,
                                                   announceBody(announcement)),
                             timeout);
    co_return peersOfUdpAnnounce(announced.value_or(QByteArray()));
}

std::optional<UdpTrackerReply> parseUdpTrackerReply(QByteArrayView datagram)
{
    ByteReader reader(datagram);
    UdpTrackerReply reply{.action = reader.u32be(), .transaction = reader.u32be()};
    if (!reader.ok())
        return std::nullopt;
    reply.body = reader.rest().toByteArray();
    return reply;
}

std::vector<PeerAddress> peersOfUdpAnnounce(QByteArrayView body)
{
    return parseCompactPeers(body.sliced(std::min<qsizetype>(kSwarmCountersBytes, body.size())));
}

}  // namespace vl
