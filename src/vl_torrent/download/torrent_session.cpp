/*
 * Finds peers through trackers and the DHT, talks to each in its own `serve` flow, and passes
 * complete pieces to the store. `pump` is the hub: new peers, new waits, ended links, finished
 * writes and a timer all call it to reclaim stalled pieces, open links, send requests and wake
 * satisfied waits. A block travels from `handleMessage` through the picker to `commit`, which
 * settles the piece once the disk has answered.
 */
#include "vl_torrent/download/torrent_session.h"

#include "vl_async/waiting.h"

namespace vl {
namespace {

constexpr std::size_t kMaxLinks = 24;
// Counts attempts as well as links, so many addresses can be tried at once while few links are
// kept.
constexpr qsizetype kMaxSockets = 128;
constexpr std::size_t kLinksThatSpareTheDht = 2;
constexpr int kMaxSpoiledPieces = 3;
constexpr Duration kConnectTimeout = 6s;
constexpr Duration kPumpInterval = 1s;
constexpr Duration kReannounceInterval = 1200s;

}  // namespace

TorrentSession::TorrentSession(PieceStore& store, TrackerClient trackerClient,
                               std::optional<DhtClient> dht)
    : store_(store),
      trackerClient_(std::move(trackerClient)),
      dht_(std::move(dht)),
      pieces_(store.metainfo().piecesOf(store.mainFile())),
      picker_(store.metainfo(), pieces_, currentTime)
{
    // Without this the picker would fetch again what an earlier run has stored.
    for (int index = pieces_.first; index < pieces_.end; ++index) {
        if (store.hasPiece(index))
            picker_.settle(index, true);
    }
}

Task<> TorrentSession::start()
{
    co_await announceAll(store_.metainfo().trackers);
    // The trackers have all answered or given up by now, so the links made meanwhile show whether
    // their peers suffice.
    if (links_.size() < kLinksThatSpareTheDht && dht_ && !store_.metainfo().isPrivate)
        scope_.spawn(discoverViaDht());
    scope_.spawn(reannounce());
    scope_.spawn(pumpRegularly());
}

Task<> TorrentSession::addTrackers(QStringList trackers)
{
    const QStringList& own = store_.metainfo().trackers;
    trackers.removeIf([&](const QString& tracker) { return own.contains(tracker); });
    co_await announceAll(trackers);
}

void TorrentSession::addPeers(const std::vector<PeerAddress>& peers)
{
    candidates_.add(peers);
    pump();
}

Task<bool> TorrentSession::rangeStored(std::int64_t start, std::int64_t length, bool forThePlayer,
                                       Duration timeout)
{
    const TorrentFile& file = store_.mainFile();
    // Piece numbers count from the start of the torrent's data, hence the file's offset; the
    // length is cut at the file's end.
    const PieceRange pieces = store_.metainfo().piecesForRange(
        file.offset + start, std::min(length, file.length - start));
    if (store_.hasPieces(pieces))
        co_return true;
    // The first wait that is not the player's marks the place, so a new player wait goes behind
    // earlier ones of its kind and ahead of the rest.
    const auto place =
        forThePlayer ? std::ranges::find(waits_, false, &RangeWait::forThePlayer) : waits_.end();
    const auto wait = waits_.insert(place, {.pieces = pieces, .forThePlayer = forThePlayer});
    // Runs on success and timeout alike. The iterator stays valid while other waits come and go,
    // because `waits_` is a list.
    const auto forget = qScopeGuard([&] { waits_.erase(wait); });
    pump();
    co_return co_await waitAtMost(wait->stored.future(), timeout);
}

// A tracker that answers does not wait for one that is dead.
Task<> TorrentSession::announceAll(QStringList trackers)
{
    const std::int64_t left = store_.mainFile().length - store_.completedFileBytes();
    std::vector<Task<>> uses;
    auto announces = trackerClient_.announceAll(trackers, store_.metainfo().infoHash, left);
    uses.reserve(announces.size());
    for (auto& announce : announces)
        uses.push_back(taskOf([&]() -> Task<> { addPeers(co_await announce); }));
    // The tasks refer to elements of `announces`, so this frame has to stay until the last one is
    // done.
    co_await whenAll(std::move(uses));
}

Task<> TorrentSession::reannounce()
{
    for (;;) {
        // Sleeps first, as `start` has just announced.
        co_await sleep(kReannounceInterval);
        co_await announceAll(store_.metainfo().trackers);
    }
}

Task<> TorrentSession::discoverViaDht()
{
    addPeers(co_await dht_->findPeers(store_.metainfo().infoHash));
}

Task<> TorrentSession::pumpRegularly()
{
    // Stalled pieces raise no event of their own; without this timer they would stay stuck until
    // something else called `pump`.
    while (!store_.isFileComplete()) {
        pump();
        co_await sleep(kPumpInterval);
    }
}

void TorrentSession::pump()
{
    // Comes first, so that the blocks it frees can be handed out in this same round.
    picker_.reclaimStalledJobs();
    fillPeers();
    // Peers that are not slow choose first and so get the pieces that are waited for; slow ones
    // only read ahead.
    for (const bool slow : {false, true}) {
        for (const auto& [key, link] : links_) {
            if (picker_.isSlow(key) == slow)
                schedule(*link);
        }
    }
    for (const RangeWait& wait : waits_) {
        if (store_.hasPieces(wait.pieces))
            wait.stored.resolve();
    }
}

void TorrentSession::fillPeers()
{
    while (links_.size() < kMaxLinks && contacted_.size() < kMaxSockets && !candidates_.isEmpty()) {
        const PeerAddress address = candidates_.takeFirst();
        if (!contacted_.contains(address.toString()))
            scope_.spawn(serve(address));
    }
}

// The whole life of one link.
Task<> TorrentSession::serve(PeerAddress address)
{
    contacted_.insert(address.toString());
    // Lives in this coroutine's frame; `links_` points to it only while `converse` runs.
    PeerLink link{.key = nextKey_++};
    if (co_await link.connection.open(address, store_.metainfo().infoHash, peerId_,
                                      kConnectTimeout)) {
        // Other attempts may have taken the last places while this one was connecting; the address
        // is then kept for later.
        if (links_.size() < kMaxLinks)
            co_await converse(&link);
        else
            candidates_.add({address});
    }
    // An attempt can fail at once, and must not start the next from inside `fillPeers`.
    co_await yieldToEventLoop();
    contacted_.remove(address.toString());
    pump();
}

Task<> TorrentSession::converse(PeerLink* link)
{
    links_[link->key] = link;
    link->connection.send({.id = PeerMessage::Id::Interested});
    while (const auto message = co_await link->connection.nextMessage()) {
        handleMessage(*link, *message);
        // Messages that are already buffered are handled first, so requests are chosen with all
        // that the peer has said, such as a bitfield followed by an unchoke.
        if (!link->connection.hasMessage())
            schedule(*link);
    }
    links_.erase(link->key);
    // Returns the peer's unanswered blocks, which the `pump` at the end of `serve` can give to
    // others.
    picker_.remove(link->key);
}

void TorrentSession::handleMessage(PeerLink& link, const PeerMessage& message)
{
    switch (message.id) {
    case PeerMessage::Id::Choke:
        link.choked = true;
        // The requests are taken back at once instead of waiting for the stall time.
        picker_.release(link.key);
        break;
    case PeerMessage::Id::Unchoke:
        link.choked = false;
        break;
    case PeerMessage::Id::Have: {
        ByteReader reader(message.payload);
        const int index = static_cast<int>(reader.u32be());
        // A payload too short for an index is ignored, and `addPieces` drops indices that are not
        // wanted.
        if (reader.ok())
            picker_.addPieces(link.key, {&index, 1});
        break;
    }
    case PeerMessage::Id::Bitfield:
        picker_.addPieces(link.key, PieceProtocol::piecesOf(message.payload, pieces_.end));
        break;
    case PeerMessage::Id::Piece: {
        const auto block = PieceProtocol::parsePiece(message.payload);
        // Spawned, not awaited, so the link goes on reading while the piece is written.
        if (auto piece = block ? picker_.receive(link.key, *block) : std::nullopt)
            scope_.spawn(commit(std::move(*piece)));
        break;
    }
    default:
        break;
    }
}

void TorrentSession::schedule(PeerLink& link)
{
    if (link.choked)
        return;
    std::vector<PieceRange> waited;
    std::ranges::transform(waits_, std::back_inserter(waited), &RangeWait::pieces);
    // Ends because `nextRequest` records each request as in flight and stops at
    // `kRequestsPerPeer`.
    while (const auto request = picker_.nextRequest(link.key, waited))
        link.connection.send(PieceProtocol::request(*request));
}

Task<> TorrentSession::commit(PiecePicker::FinishedPiece piece)
{
    const PieceWrite outcome = co_await store_.writePiece(piece.index, std::move(piece.bytes));
    // Only a sole source can be blamed. A corrupt piece from several peers counts against none of
    // them; `settle` has it fetched again from one. A failed write is no peer's fault.
    if (outcome == PieceWrite::Corrupt && piece.sources.size() == 1) {
        // The peer may have left during the write. Keys are not reused, so a later link is never
        // mistaken for it.
        const auto culprit = links_.find(*piece.sources.begin());
        if (culprit != links_.end() && ++culprit->second->spoiledPieces >= kMaxSpoiledPieces)
            culprit->second->connection.close();
    }
    // Must follow the write: settling earlier would free read-ahead room while the bytes are still
    // in memory.
    picker_.settle(piece.index, outcome == PieceWrite::Stored);
    pump();
}

}  // namespace vl
