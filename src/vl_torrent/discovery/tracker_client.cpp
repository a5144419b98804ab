#include "vl_torrent/discovery/tracker_client.h"

#include "vl_async/waiting.h"
#include "vl_core/random.h"
#include "vl_core/url.h"
#include "vl_http/http_client.h"
#include "vl_torrent/format/bencode.h"
#include "vl_torrent/format/peer_wire.h"

#include <QUrl>

namespace vl {
namespace {

constexpr int kPeerIdRandomBytes = 12;
constexpr std::int64_t kMaxAnswerBytes = 2 * kMiB;
constexpr int kMaxTrackers = 200;  // each announce takes a socket

QString announceUrl(const QString& tracker, const Announcement& announcement)
{
    QString url = tracker.section(u'#', 0, 0);
    if (!url.endsWith(u'?'))
        url += url.contains(u'?') ? u'&' : u'?';
    return url + "info_hash=" + announcement.infoHash.toPercentEncoding()
           + "&peer_id=" + announcement.peerId.toPercentEncoding()
           + "&port=" + QString::number(kAnnouncedPort) + "&uploaded=0&downloaded=0"
           + "&left=" + QString::number(announcement.left) + "&compact=1"
           + "&numwant=" + QString::number(Announcement::kPeersWanted) + "&event=started";
}

Task<std::vector<PeerAddress>> announceOverHttp(QString tracker, Announcement announcement,
                                                Duration timeout)
{
    // The client limits connecting and the head; the body gets as long again.
    VlHttpClient client({.timeout = timeout, .userAgent = "Vantrel/1.0"});
    const auto answer = co_await withTimeout(
        client.fetch(announceUrl(tracker, announcement), {}, kMaxAnswerBytes), 3 * timeout);
    co_return parseTrackerAnswer(answer && *answer ? (*answer)->bytes : QByteArray());
}

}  // namespace

std::vector<PeerAddress> parseTrackerAnswer(QByteArrayView body)
{
    const BencodeNode root = BencodeNode::decode(body).value_or(BencodeNode());
    if (const auto compact = root["peers"].bytes())
        return parseCompactPeers(*compact);
    std::vector<PeerAddress> peers;
    for (const BencodeNode& entry : root["peers"].items()) {
        const std::int64_t port = entry["port"].integer().value_or(0);
        const PeerAddress peer{entry["ip"].text().value_or(QString()),
                               std::in_range<int>(port) ? static_cast<int>(port) : 0};
        if (peer.isValid())
            peers.push_back(peer);
    }
    return peers;
}

QByteArray TrackerClient::generatePeerId()
{
    return "-VL0001-" + randomBytes(kPeerIdRandomBytes);
}

Task<std::vector<PeerAddress>> TrackerClient::announce(QString tracker, QByteArray infoHash,
                                                       std::int64_t left) const
{
    const Announcement announcement{.infoHash = infoHash, .peerId = peerId_, .left = left};
    if (isHttpUrl(tracker))
        co_return peersThatMayBeReached(hostOf(tracker),
                                        co_await announceOverHttp(tracker, announcement, timeout_));
    const PeerAddress address{hostOf(tracker), QUrl(tracker).port()};
    if (schemeOf(tracker) == u"udp" && address.isValid())
        co_return peersThatMayBeReached(address.host,
                                        co_await announceOverUdp(address, announcement, timeout_));
    co_return {};
}

std::vector<Task<std::vector<PeerAddress>>> TrackerClient::announceAll(const QStringList& trackers,
                                                                       const QByteArray& infoHash,
                                                                       std::int64_t left) const
{
    std::vector<Task<std::vector<PeerAddress>>> announces;
    for (const QString& tracker : trackers.mid(0, kMaxTrackers))
        announces.push_back(announce(tracker, infoHash, left));
    return announces;
}

}  // namespace vl
