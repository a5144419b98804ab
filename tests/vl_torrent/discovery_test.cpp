/*
 * Announces to HTTP and UDP trackers that run inside the test and compares the peers that come
 * back. A tracker's address also decides which peers are believed: one on another machine may not
 * name peers on this one. The bodies are held by reference, so a test changes the next answer by
 * assigning to them.
 */
#include "support/http_server.h"
#include "support/test.h"
#include "vl_torrent/discovery/tracker_client.h"
#include "vl_torrent/format/peer_wire.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Twenty bytes chosen for URL encoding: 00, ff and 2b need escapes, while 7e and 41 are the plain
// "~" and "A".
const QByteArray kInfoHash = QByteArray::fromHex("00ff2b7e41") + "aaaaaaaaaaaaaaa";

TEST(TrackerClient, ReadsAnHttpAnswerWhateverItsStatus)
{
    QTcpServer tracker;
    tracker.listen(QHostAddress::LocalHost);
    QByteArray request;
    // The second port is 2^32 + 80, which would become 80 if it were cut to 32 bits. That peer
    // must be dropped.
    QByteArray body = "d5:peersld2:ip4:host4:porti80eed2:ip1:x4:porti4294967376eeee";
    QObject::connect(&tracker, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = tracker.nextPendingConnection();
        // The socket is captured by value because the variable is gone by the time data arrives.
        QObject::connect(socket, &QTcpSocket::readyRead, [&, socket] {
            request = socket->readAll();
            socket->write("HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    const TrackerClient client(kPatience);
    const QString url = QString("http://127.0.0.1:%1/announce?key=1#x").arg(tracker.serverPort());
    EXPECT_THAT(await(client.announce(url, kInfoHash, 7)), ElementsAre(PeerAddress{"host", 80}));
    // The address already has a query, so the parameters are added with "&", and the fragment "#x"
    // is not sent.
    EXPECT_THAT(request.toStdString(),
                testing::ContainsRegex(
                    "GET /announce\\?key=1&info_hash=%00%FF%2B~Aa{15}&peer_id=-VL0001-.*&port=6881"
                    "&uploaded=0&downloaded=0&left=7&compact=1&numwant=200&event=started .*"
                    "Vantrel/1.0"));

    // An answer with 2 MiB of peers yields none, and neither does a scheme other than HTTP or UDP.
    body = "d5:peers" + QByteArray::number(2 * kMiB) + ':' + QByteArray(2 * kMiB, 1) + 'e';
    EXPECT_THAT(await(client.announce(url, kInfoHash, 7)), IsEmpty());
    EXPECT_THAT(await(client.announce("wss://127.0.0.1/", kInfoHash, 7)), IsEmpty());
}

TEST(TrackerClient, AnOutsideTrackerNeverSendsUsToThisMachine)
{
    HttpServer tracker;
    tracker.answer("/announce", "d5:peersld2:ip9:127.0.0.14:porti80eed2:ip9:127.1.2.34:porti81eed2:"
                                "ip3:::14:porti82eed2:ip4:host4:porti83eeee");
    const TrackerClient client(kPatience);
    EXPECT_EQ(await(client.announce(tracker.url("/announce"), kInfoHash, 7)).size(), 4);
    const OutsideHosts outside(tracker.port());
    EXPECT_THAT(await(client.announce("http://tracker.test/announce", kInfoHash, 7)),
                ElementsAre(PeerAddress{"host", 83}));
}

// As a node's datagram gives its sender, or a tracker's address its host.
TEST(PeerAddress, AnOutsideSourceNamesNoPeerOnThisMachine)
{
    const std::vector<PeerAddress> named{
        {"127.0.0.1", 1}, {"127.3.2.1", 2}, {"::1", 3}, {"0.0.0.0", 4}, {"203.0.113.5", 5}};
    for (const QString source : {"203.0.113.9", "::ffff:203.0.113.9", "router.test"}) {
        EXPECT_THAT(peersThatMayBeReached(source, named),
                    ElementsAre(PeerAddress{"203.0.113.5", 5}))
            << qPrintable(source);
    }
    for (const QString source : {"127.0.0.1", "::ffff:127.0.0.1", "::1", "localhost"})
        EXPECT_EQ(peersThatMayBeReached(source, named), named) << qPrintable(source);
}

TEST(TrackerClient, SendsALostDatagramAgainAndTakesNoPeersFromAnError)
{
    QUdpSocket tracker;
    tracker.bind(QHostAddress::LocalHost, 0);
    int received = 0;
    char announceAction = 1;
    QByteArray announce;
    QObject::connect(&tracker, &QUdpSocket::readyRead, [&] {
        const QNetworkDatagram request = tracker.receiveDatagram();
        // Bytes 8 to 15 of a request are its action and transaction id, which the reply must
        // repeat. "CONNECT!" then serves as the connection id.
        QByteArray reply = request.data().mid(8, 8) + "CONNECT!";
        if (request.data().size() > 16) {
            announce = request.data();
            reply[3] = announceAction;
            reply += QByteArray::fromHex("00000000 0a000001 1ae1  00000000 0050  01");
        }
        // The first datagram gets no reply, so the client has to send it again.
        if (++received > 1)
            tracker.writeDatagram(request.makeReply(reply));
    });
    const TrackerClient client(kPatience);
    const QString url = QString("udp://127.0.0.1:%1/announce").arg(tracker.localPort());
    EXPECT_THAT(await(client.announce(url, kInfoHash, 7)),
                ElementsAre(PeerAddress{"10.0.0.1", 6881}));
    EXPECT_EQ(announce.size(), 98);
    EXPECT_EQ(announce.left(8) + announce.mid(16, 20) + announce.right(2),
              "CONNECT!" + kInfoHash + "\x1a\xe1");

    // Action 3 marks an error, so the peer bytes that still follow must not be read.
    announceAction = 3;
    EXPECT_THAT(await(client.announce(url, kInfoHash, 7)), IsEmpty());
}

}  // namespace
}  // namespace vl::test
