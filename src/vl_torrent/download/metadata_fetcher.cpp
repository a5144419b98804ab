#include "vl_torrent/download/metadata_fetcher.h"

#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_torrent/download/peer_connection.h"
#include "vl_torrent/format/bencode.h"

namespace vl {
namespace {

constexpr std::size_t kMaxCandidates = 120;
constexpr int kParallelFetches = 6;
constexpr Duration kConnectTimeout = 8s;
constexpr std::int64_t kMetadataPieceBytes = 16 * kKiB;
constexpr std::int64_t kMaxMetadataBytes = 16 * kMiB;

// The body of the peer's next extended message with this id. Absent when the peer falls silent.
Task<std::optional<QByteArray>> nextExtended(PeerConnection* connection, int extendedId)
{
    for (;;) {
        const auto inTime =
            co_await withTimeout(connection->nextMessage(), PeerConnection::kReplyTimeout);
        if (!inTime || !*inTime)
            co_return std::nullopt;
        const auto& [id, payload] = **inTime;
        if (id == PeerMessage::Id::Extended && ByteReader(payload).u8() == extendedId)
            co_return payload.mid(1);
    }
}

Task<std::optional<QByteArray>> receiveMetadata(PeerConnection* connection)
{
    const auto greeting = co_await nextExtended(connection, PieceProtocol::kExtendedHandshakeId);
    const auto [id, size] = PieceProtocol::parseExtendedHandshake(greeting.value_or(QByteArray()));
    if (id < 1 || !std::in_range<std::uint8_t>(*id) || size < 1 || size > kMaxMetadataBytes)
        co_return std::nullopt;

    QByteArrayList pieces((*size + kMetadataPieceBytes - 1) / kMetadataPieceBytes);
    for (int index = 0; index < pieces.size(); ++index)
        connection->send(PieceProtocol::extendedMetadataRequest(*id, index));
    while (pieces.contains(QByteArray())) {
        const auto body = co_await nextExtended(connection, PieceProtocol::kOurMetadataId);
        if (!body)
            co_return std::nullopt;
        const auto piece = PieceProtocol::parseMetadataReply(*body);
        if (piece && piece->index >= 0 && piece->index < pieces.size() && !piece->data.isEmpty()
            && piece->data.size() <= kMetadataPieceBytes)
            pieces[piece->index] = piece->data.toByteArray();
    }
    co_return pieces.join().left(*size);
}

}  // namespace

Task<std::optional<TorrentMetainfo>> MetadataFetcher::fetchFromAny(std::vector<PeerAddress> peers,
                                                                   Duration timeout) const
{
    peers.resize(std::min(peers.size(), kMaxCandidates));
    const Promise<std::optional<TorrentMetainfo>> first;
    auto next = peers.begin();
    int running = kParallelFetches;
    Scope fetches;
    for (int i = 0; i < kParallelFetches; ++i) {
        fetches.spawn([&]() -> Task<> {
            while (next != peers.end()) {
                if (auto metainfo = co_await fetchFromPeer(*next++))
                    co_return first.resolve(std::move(metainfo));
            }
            if (--running == 0)
                first.resolve(std::nullopt);
        });
    }
    co_return (co_await waitAtMost(first.future(), timeout)).value_or(std::nullopt);
}

Task<std::optional<TorrentMetainfo>> MetadataFetcher::fetchFromPeer(PeerAddress peer) const
{
    PeerConnection connection;
    if (!co_await connection.open(peer, infoHash_, peerId_, kConnectTimeout))
        co_return std::nullopt;
    const auto metadata = co_await receiveMetadata(&connection);
    if (!metadata)
        co_return std::nullopt;
    co_return co_await runOnWorker([bytes = *metadata, infoHash = infoHash_] {
        return sha1(bytes) == infoHash ? TorrentMetainfo::fromInfoBytes(bytes) : std::nullopt;
    });
}

}  // namespace vl
