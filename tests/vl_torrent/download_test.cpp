/*
 * Takes a download from stored pieces up to a whole session. PieceStore checks and keeps pieces in
 * a .part file beside a .state list, PiecePicker hands out blocks to peers, and TorrentSession
 * joins both to peers over real sockets. ScriptedPeer plays a seeder whose answers each test
 * chooses, including false ones. The video starts 40,000 bytes into the torrent and covers pieces
 * 1 to 8 of 32,768 bytes.
 */
#include "made_torrent.h"
#include "support/test.h"
#include "vl_torrent/download/torrent_session.h"

#include <QTcpServer>

namespace vl::test {
namespace {

using testing::ElementsAre;
using Id = PeerMessage::Id;

class Download : public testing::Test {
protected:
    std::unique_ptr<PieceStore> openStore()
    {
        return must(await(
            PieceStore::open(folder_.path(), *torrent_.metainfo.mainFile(), torrent_.metainfo)));
    }

    PieceWrite write(PieceStore& store, int index)
    {
        return await(store.writePiece(index, torrent_.piece(index)));
    }

    const MadeTorrent torrent_;
    const TempFolder folder_;
    const QString part_ = folder_.path("电影 1.mkv.part");
    const QString state_ = folder_.path("电影 1.mkv.state");
};

TEST_F(Download, TheStoreKeepsVerifiedPiecesAndFinishesUnderTheFilesName)
{
    auto store = openStore();
    // The bytes of piece 3 do not match the hash of piece 2. Piece 0 fails for another reason: it
    // holds nothing of the video.
    EXPECT_EQ(await(store->writePiece(2, torrent_.piece(3))), PieceWrite::Corrupt);
    EXPECT_EQ(write(*store, 0), PieceWrite::Failed);
    EXPECT_EQ(write(*store, 1), PieceWrite::Stored);
    // Piece 1 ends at 65,536 and the video starts at 40,000, so 25,536 of its bytes belong to the
    // file.
    EXPECT_EQ(store->completedFileBytes(), 2 * 32768 - 40'000);
    EXPECT_EQ(await(store->readFileRange(0, 100)), torrent_.video().left(100));

    // Steady writes do not put off the state for ever.
    EXPECT_TRUE(eventually([&] { return write(*store, 8), QFile::exists(state_); }));
    await(store->dispose());
    EXPECT_EQ(contentOf(state_), "[1,8]");

    store = openStore();
    // Pieces 1 and 8 are known from the state, so these six complete the file. It then moves from
    // .part to its own name in its folder.
    for (int index = 2; index < 8; ++index)
        write(*store, index);
    EXPECT_THAT(folder_.files(), ElementsAre("sub/电影 1.mkv", "电影 1.mkv.state"));
    // A range longer than the file ends where the file ends.
    EXPECT_EQ(await(store->readFileRange(0, 1'000'000)), torrent_.video());
    EXPECT_TRUE(openStore()->isFileComplete());
}

TEST_F(Download, TheStoreBelievesItsStateOnlyBesideAWholePartialFile)
{
    // This leaves a .part file behind, without which the state written next would not be believed.
    openStore();
    // Only 5 counts: 0 lies outside the video's pieces, "6" is a string, and 99999 is out of
    // range.
    folder_.write("电影 1.mkv.state", R"([0,5,"6",99999])");
    EXPECT_EQ(openStore()->completedFileBytes(), 32768);

    // A .part file of the wrong size makes the whole state worthless, so the list on disk is
    // emptied too.
    QFile::resize(part_, 1000);
    EXPECT_EQ(openStore()->completedFileBytes(), 0);
    EXPECT_EQ(contentOf(state_), "[]");
}

TEST_F(Download, TheStoreServesThePartialFileWhenItCannotFinish)
{
    // A plain file takes the folder's name, so the finished video cannot be moved there and has to
    // be read from .part.
    folder_.write("sub", "a file where the folder should be");
    const auto store = openStore();
    for (int index = 1; index <= 8; ++index)
        write(*store, index);
    EXPECT_EQ(await(store->readFileRange(0, 1'000'000)), torrent_.video());
}

TEST_F(Download, ThePickerFillsPieceAfterPieceAndTakesBackWhatIsNotAnswered)
{
    Timestamp now;
    PiecePicker picker(torrent_.metainfo, {1, 9}, [&] { return now; });
    const auto ask = [&](int peer, const std::vector<PieceRange>& waited = {}) {
        // The picker covers pieces 1 to 8, so -1, 0 and 99 must be ignored. Announcing the same
        // pieces again must change nothing either, since a peer may ask twice.
        picker.addPieces(peer, std::vector{-1, 0, 1, 2, 3, 7, 99});
        QStringList blocks;
        while (const auto request = picker.nextRequest(peer, waited))
            blocks << QString("%1+%2").arg(request->piece).arg(request->begin);
        return blocks.join(' ');
    };
    // A piece consists of two blocks of 16,384 bytes, and each peer here stops at two open
    // requests.
    EXPECT_EQ(ask(1), "1+0 1+16384");
    EXPECT_EQ(ask(2), "2+0 2+16384");
    // A reader waits for pieces 6 and 7. The peer lacks 6, so it gets 7 ahead of the earlier piece
    // 3.
    EXPECT_EQ(ask(3, {{6, 8}}), "7+0 7+16384");

    const QByteArray block(16384, 'x');
    // False means that the piece is not complete yet.
    EXPECT_FALSE(picker.receive(1, {{1, 0, 16384}, block}));
    EXPECT_FALSE(picker.receive(1, {{1, 0, 16384}, block})) << "a repeated block counts once";
    EXPECT_FALSE(picker.receive(2, {{1, 16384, 16384}, block})) << "not asked of this peer";
    picker.release(1);
    // The block that peer 1 delivered is kept. Only its open one, at 16,384, goes to peer 4, which
    // then begins piece 3.
    EXPECT_EQ(ask(4), "1+16384 3+0");
    EXPECT_TRUE(picker.receive(4, {{1, 16384, 16384}, block}));

    now += 21s;
    picker.reclaimStalledJobs();
    // Peer 3 let piece 7 go stale, so it is given piece 3 even though 7 is waited for. Peer 1 gets
    // 7 next.
    EXPECT_EQ(ask(3, {{7, 8}}), "3+0 3+16384") << "asked again, but not for what is urgent";
    EXPECT_EQ(ask(1, {{7, 8}}), "7+0 7+16384");
}

// A seeder whose answer to each request the test decides.
class ScriptedPeer {
public:
    using Script = std::function<void(QTcpSocket& socket, QByteArray pieceFrame, int number)>;

    ScriptedPeer(const MadeTorrent& torrent, Script script)
        : torrent_(torrent), script_(std::move(script))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            // Besides the usual greeting this sends a keep-alive of four zero bytes and a Have for
            // piece 4,294,967,295, which does not exist. A session must get past both.
            socket->write(encodeHandshake(torrent_.metainfo.infoHash, QByteArray(20, 'p'))
                          + QByteArray(4, 0) + PeerMessage{Id::Bitfield, "\xff\xff\xff"}.encode()
                          + PeerMessage{Id::Have, "\xff\xff\xff\xff"}.encode()
                          + PeerMessage{Id::Unchoke, {}}.encode());
            QObject::connect(socket, &QTcpSocket::readyRead, [=, this] { answer(*socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, [this] { wasDropped = true; });
        });
    }

    PeerAddress address() const { return {"127.0.0.1", server_.serverPort()}; }

    bool wasDropped = false;

private:
    void answer(QTcpSocket& socket)
    {
        // The handshake has no length prefix, so it must have arrived whole and be skipped before
        // messages can be read.
        if (!greeted_ && socket.bytesAvailable() >= kHandshakeBytes)
            greeted_ = socket.skip(kHandshakeBytes) > 0;
        while (greeted_ && PeerMessage::isReadable(socket)) {
            const PeerMessage message = PeerMessage::read(socket).value();
            if (message.id != Id::Request)
                continue;
            ByteReader request(message.payload);
            // The reader moves on with each call, so index, offset and length must be taken in
            // this order.
            const QByteArray piece = torrent_.piece(static_cast<int>(request.u32be()));
            const QByteArray rest = piece.mid(request.u32be());
            const QByteArray payload = message.payload.left(8) + rest.left(request.u32be());
            script_(socket, PeerMessage{Id::Piece, payload}.encode(), requests_++);
        }
    }

    // Held by reference, so the torrent must outlive the peer.
    const MadeTorrent& torrent_;
    Script script_;
    bool greeted_ = false;
    int requests_ = 0;
    // Declared last, so the server and its sockets are destroyed while the members that their
    // callbacks use still exist.
    QTcpServer server_;
};

TEST_F(Download, GoesOnPastPeersThatChokeCorruptAndLie)
{
    ScriptedPeer liar(torrent_, [](QTcpSocket& socket, const QByteArray&, int) {
        // A length prefix of 4,294,967,295, which must end the connection instead of being waited
        // for.
        socket.write("\xff\xff\xff\xff\x07");
    });
    ScriptedPeer poisoner(torrent_, [](QTcpSocket& socket, QByteArray frame, int) {
        // Offset 100 lies past the 13 bytes of header, so the frame stays well formed and only the
        // piece's hash fails.
        socket.write(frame.replace(100, 4, "junk"));
    });
    // The first request gets no answer, and the second a choke that cancels what is open. Later
    // ones are served, except for one bad block at number 5, so its piece has to be fetched again.
    ScriptedPeer moody(torrent_, [](QTcpSocket& socket, QByteArray frame, int number) {
        if (number == 1)
            socket.write(PeerMessage{Id::Choke, {}}.encode()
                         + PeerMessage{Id::Unchoke, {}}.encode());
        else if (number > 1)
            socket.write(number == 5 ? frame.replace(100, 4, "junk") : frame);
    });
    const auto store = openStore();
    TorrentSession session(*store, TrackerClient(), std::nullopt);

    session.addPeers({liar.address(), poisoner.address()});
    ASSERT_TRUE(eventually([&] { return liar.wasDropped && poisoner.wasDropped; }));
    EXPECT_FALSE(await(session.rangeStored(0, 1, true, 1ms)));
    // Nothing of the video lies past its end, so there is nothing to wait for.
    EXPECT_TRUE(await(session.rangeStored(MadeTorrent::kVideoLength, 1)));

    session.addPeers({moody.address()});
    ASSERT_TRUE(await(session.rangeStored(0, MadeTorrent::kVideoLength)));
    EXPECT_EQ(contentOf(folder_.path("sub/电影 1.mkv")), torrent_.video());
}

TEST_F(Download, ThePlayersReadsComeBeforeThoseInTheBackground)
{
    QList<int> asked;
    ScriptedPeer seeder(torrent_, [&](QTcpSocket& socket, const QByteArray& frame, int) {
        // The piece index follows four bytes of length and one of message id.
        asked.append(static_cast<int>(ByteReader(frame.mid(5)).u32be()));
        socket.write(frame);
    });
    const auto store = openStore();
    TorrentSession session(*store, TrackerClient(), std::nullopt);
    Scope readers;
    // Both reads wait before a peer is known, and the background one starts first, so the order of
    // requests shows priority and not arrival.
    const auto grab = readers.start(session.rangeStored(0, 3 * MadeTorrent::kPieceLength, false));
    const auto seek = readers.start(session.rangeStored(MadeTorrent::kVideoLength - 1, 1));

    session.addPeers({seeder.address()});
    EXPECT_TRUE(await(seek));
    EXPECT_TRUE(await(grab));
    EXPECT_EQ(asked.value(0), 8);  // the piece of the player's byte, then those of the grab
}

}  // namespace
}  // namespace vl::test
