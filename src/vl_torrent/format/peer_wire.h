#pragma once

#include "vl_core/bytes.h"
#include "vl_core/result.h"

#include <QIODevice>

#include <vector>

// The messages between peers (BEP 3), with the extension protocol (BEP 10) and the metadata
// exchange (BEP 9), as far as a client that only downloads needs them.
namespace vl {

// The port that we name to trackers and peers. Nothing listens on it.
constexpr int kAnnouncedPort = 6881;

constexpr int kHandshakeBytes = 68;

QByteArray encodeHandshake(const QByteArray& infoHash, const QByteArray& peerId);
bool handshakeMatches(QByteArrayView reply, QByteArrayView infoHash);

struct BlockRequest {
    std::uint32_t piece = 0;
    std::uint32_t begin = 0;
    std::uint32_t length = 0;

    bool operator==(const BlockRequest&) const = default;
};

struct PeerMessage {
    static constexpr std::int64_t kMaxFrameBytes = 2 * kMiB;

    enum class Id {
        KeepAlive = -1,
        Choke = 0,
        Unchoke = 1,
        Interested = 2,
        Have = 4,
        Bitfield = 5,
        Request = 6,
        Piece = 7,
        Extended = 20,
    };

    Id id = Id::KeepAlive;
    QByteArray payload;

    QByteArray encode() const;

    // Whether `read` has an answer: a whole frame has arrived, or the length of an oversized one.
    static bool isReadable(QIODevice& stream);

    // Absent for an oversized frame, after which the stream is of no more use.
    static std::optional<PeerMessage> read(QIODevice& stream);
};

// Builds and reads payloads. What is read from one is a view of it.
struct PieceProtocol {
    // The extended ids under which peers address us.
    static constexpr int kExtendedHandshakeId = 0;
    static constexpr int kOurMetadataId = 1;

    struct Block {
        BlockRequest request;
        QByteArrayView data;
    };

    struct ExtendedHandshake {
        std::optional<std::int64_t> metadataId;
        std::optional<std::int64_t> metadataSize;
    };

    struct MetadataPiece {
        std::int64_t index;
        QByteArrayView data;
    };

    static PeerMessage request(const BlockRequest& block);
    static PeerMessage extendedHandshake();
    static PeerMessage extendedMetadataRequest(std::uint8_t extendedId, int piece);

    static std::optional<Block> parsePiece(QByteArrayView payload);
    static std::vector<int> piecesOf(QByteArrayView bitfield, int pieceCount);

    // These take what follows the extended id.
    static ExtendedHandshake parseExtendedHandshake(QByteArrayView body);
    static std::optional<MetadataPiece> parseMetadataReply(QByteArrayView body);
};

}  // namespace vl
