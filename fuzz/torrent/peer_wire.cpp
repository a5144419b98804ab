/*
 * Reads the input as a stream of peer messages and drives one piece picker with them, through
 * adding pieces, receiving blocks, settling, reclaiming and requesting.
 */
#include "vl_torrent/download/piece_picker.h"

#include <QBuffer>

using namespace vl;

// Every frame is read as every kind of message, from one of three peers.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    // 100 bytes in pieces of 8 make 13 pieces, the last of 4 bytes.
    const TorrentMetainfo metainfo{.pieceLength = 8, .totalLength = 100};
    Timestamp now;
    // Each reading of the clock moves it on by a second, so time passes without waiting.
    PiecePicker picker(metainfo, {1, 13}, [&] { return now += 1s; });
    QByteArray bytes(data, static_cast<qsizetype>(size));
    handshakeMatches(bytes, QByteArray(20, 'h'));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    while (PeerMessage::isReadable(stream)) {
        const auto message = PeerMessage::read(stream);
        if (!message)
            break;
        const int peer = static_cast<int>(message->id) % 3;
        PieceProtocol::parseExtendedHandshake(message->payload);
        PieceProtocol::parseMetadataReply(message->payload);
        picker.addPieces(peer, PieceProtocol::piecesOf(message->payload, 13));
        // An empty payload stands for the peer leaving.
        if (message->payload.isEmpty())
            picker.release(peer);
        const auto block = PieceProtocol::parsePiece(message->payload);
        // The first byte decides the verdict, so the input can reach both outcomes.
        if (const auto piece = block ? picker.receive(peer, *block) : std::nullopt)
            picker.settle(piece->index, piece->bytes.startsWith('a'));
        picker.reclaimStalledJobs();
        picker.nextRequest(peer, {});
    }
    return 0;
}
