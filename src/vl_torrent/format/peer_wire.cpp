/*
 * Translates between the bytes of the peer protocol and its messages. The handshake comes first
 * and has no frame; after it, messages are frames of a length, an id and a payload, which
 * isReadable and read take from a stream in that order. PieceProtocol works on the payloads alone,
 * with bencode for the extension messages. No state is kept between calls.
 */
#include "vl_torrent/format/peer_wire.h"

#include "vl_torrent/format/bencode.h"

namespace vl {
namespace {

// The literal is split because "\x13B" would take the B as another hexadecimal digit. 0x13 is 19,
// the length of the text after it.
constexpr QByteArrayView kProtocol = "\x13"
                                     "BitTorrent protocol";
constexpr int kReservedBytes = 8;
constexpr std::uint64_t kSpeaksExtensions = 0x10'0000;
constexpr int kLengthBytes = 4;
constexpr int kRequestQueueLength = 200;
constexpr int kMetadataRequest = 0;
constexpr int kMetadataData = 1;

}  // namespace

QByteArray encodeHandshake(const QByteArray& infoHash, const QByteArray& peerId)
{
    QByteArray handshake = kProtocol.toByteArray();
    appendBigEndian<std::uint64_t>(handshake, kSpeaksExtensions);
    return handshake + infoHash + peerId;
}

bool handshakeMatches(QByteArrayView reply, QByteArrayView infoHash)
{
    // The size check must come first, as the hash is cut from bytes 28 to 47. The reserved bytes
    // and the peer id are not compared.
    return reply.size() >= kHandshakeBytes && reply.front() == kProtocol.front()
           && reply.sliced(kProtocol.size() + kReservedBytes, kSha1Bytes) == infoHash;
}

QByteArray PeerMessage::encode() const
{
    QByteArray frame;
    appendBigEndian<std::uint32_t>(frame, payload.size() + 1);
    return frame + static_cast<char>(id) + payload;
}

bool PeerMessage::isReadable(QIODevice& stream)
{
    const std::int64_t length = ByteReader(stream.peek(kLengthBytes)).u32be();
    // Peeking leaves the length in place for read. An oversized length counts as readable at once,
    // so that read can refuse it without waiting for its payload.
    return length > kMaxFrameBytes || stream.bytesAvailable() >= kLengthBytes + length;
}

std::optional<PeerMessage> PeerMessage::read(QIODevice& stream)
{
    const std::int64_t length = ByteReader(stream.read(kLengthBytes)).u32be();
    if (length > kMaxFrameBytes)
        return std::nullopt;
    if (length == 0)
        return PeerMessage();
    const Id id{ByteReader(stream.read(1)).u8()};
    // The length includes the id byte: a frame of 13 holds an id and 12 bytes of payload.
    return PeerMessage{id, stream.read(length - 1)};
}

PeerMessage PieceProtocol::request(const BlockRequest& block)
{
    PeerMessage message{.id = PeerMessage::Id::Request};
    for (const std::uint32_t field : {block.piece, block.begin, block.length})
        appendBigEndian<std::uint32_t>(message.payload, field);
    return message;
}

PeerMessage PieceProtocol::extendedHandshake()
{
    const QByteArray body =
        bencode::dict({{"m", bencode::dict({{"ut_metadata", bencode::integer(kOurMetadataId)}})},
                       {"metadata_size", bencode::integer(0)},
                       {"p", bencode::integer(kAnnouncedPort)},
                       {"reqq", bencode::integer(kRequestQueueLength)},
                       {"v", bencode::bytes("Vantrel 1.0")}});
    return {PeerMessage::Id::Extended, char{kExtendedHandshakeId} + body};
}

// The id is the one that the peer announced for "ut_metadata" in its own handshake, not
// kOurMetadataId.
PeerMessage PieceProtocol::extendedMetadataRequest(std::uint8_t extendedId, int piece)
{
    const QByteArray body = bencode::dict(
        {{"msg_type", bencode::integer(kMetadataRequest)}, {"piece", bencode::integer(piece)}});
    return {PeerMessage::Id::Extended, static_cast<char>(extendedId) + body};
}

std::optional<PieceProtocol::Block> PieceProtocol::parsePiece(QByteArrayView payload)
{
    ByteReader reader(payload);
    // Braced initializers run in order, so piece is read before begin. The block's length is not
    // sent but is what remains: a payload of 16392 bytes carries 16384 of data.
    const BlockRequest request{.piece = reader.u32be(),
                               .begin = reader.u32be(),
                               .length = static_cast<std::uint32_t>(reader.remaining())};
    return reader.ok() ? std::optional(Block{request, reader.rest()}) : std::nullopt;
}

std::vector<int> PieceProtocol::piecesOf(QByteArrayView bitfield, int pieceCount)
{
    std::vector<int> pieces;
    for (int piece = 0; piece < pieceCount && piece / 8 < bitfield.size(); ++piece) {
        // The highest bit of a byte is its first piece: 0xA0 at the front means pieces 0 and 2.
        if (bitfield[piece / 8] & (0x80 >> piece % 8))
            pieces.push_back(piece);
    }
    return pieces;
}

PieceProtocol::ExtendedHandshake PieceProtocol::parseExtendedHandshake(QByteArrayView body)
{
    const BencodeNode root = BencodeNode::decode(body).value_or(BencodeNode());
    return {root["m"]["ut_metadata"].integer(), root["metadata_size"].integer()};
}

std::optional<PieceProtocol::MetadataPiece> PieceProtocol::parseMetadataReply(QByteArrayView body)
{
    const BencodeNode root = BencodeNode::decode(body).value_or(BencodeNode());
    const auto index = root["piece"].integer();
    if (!index || root["msg_type"].integer().value_or(kMetadataData) != kMetadataData)
        return std::nullopt;
    // The data follows the dictionary directly, so the size of the decoded span tells where it
    // starts. The index is passed on as the peer sent it.
    return MetadataPiece{*index, body.sliced(root.raw().size())};
}

}  // namespace vl
