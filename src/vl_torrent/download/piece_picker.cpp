/*
 * Hands out blocks of pieces to peers and collects the answers in one `Job` per piece. A piece
 * goes from Missing to UnderWay in `jobFor`, stays so after `receive` has given it out complete,
 * and leaves that state in `settle` or `abandon`. Each block of a job is unasked, in flight with
 * one peer, or arrived; `release` and `abandon` keep that true when a peer or a piece drops out.
 */
#include "vl_torrent/download/piece_picker.h"

namespace vl {
namespace {

constexpr Duration kStallTime = 20s;

// Reading ahead pauses while this much is in memory, as it is when the disk falls behind.
constexpr std::int64_t kReadAheadBytes = 48 * kMiB;
// Lets large pieces pass the byte limit. At 16 MiB each, three already make 48 MiB, yet a fourth
// may begin; at 1 MiB each, the byte limit decides and 48 may be under way.
constexpr int kLeastReadAheadPieces = 4;

}  // namespace

PiecePicker::PiecePicker(const TorrentMetainfo& metainfo, PieceRange wanted, Clock clock)
    : metainfo_(metainfo), wanted_(wanted), clock_(std::move(clock)), states_(wanted.count())
{}

void PiecePicker::addPieces(PeerKey peer, std::span<const int> pieces)
{
    std::vector<bool>& has = peers_[peer].has;
    has.resize(wanted_.count());
    for (const int index : pieces) {
        if (wanted_.contains(index))
            has[index - wanted_.first] = true;
    }
}

void PiecePicker::release(PeerKey peer)
{
    // `at` finds the job because a piece with a block in flight still misses bytes, and `abandon`
    // clears the requests of a job that it drops.
    for (const BlockRequest& request : std::exchange(peers_[peer].inFlight, {}))
        jobs_.at(static_cast<int>(request.piece)).unasked.insert(request.begin);
    // Only its one source may continue a spoiled piece, so without that peer it would never
    // finish. The peer's own requests are already cleared, so `abandon` does not mark it slow for
    // this.
    for (const int index : spoiled_) {
        if (jobs_.contains(index) && jobs_.at(index).sources.contains(peer))
            abandon(index);
    }
}

void PiecePicker::remove(PeerKey peer)
{
    // Must come before the erase, since `release` would create the peer's entry again.
    release(peer);
    peers_.erase(peer);
}

bool PiecePicker::isSlow(PeerKey peer) const
{
    return peers_.contains(peer) && peers_.at(peer).slow;
}

std::optional<BlockRequest> PiecePicker::nextRequest(PeerKey key,
                                                     std::span<const PieceRange> waited)
{
    Peer& peer = peers_[key];
    if (peer.has.empty() || peer.inFlight.size() >= kRequestsPerPeer)
        return std::nullopt;
    // A slow peer would only hold up the same piece again, and the player with it.
    const auto index = peer.slow ? readAhead(key) : choosePiece(key, waited);
    if (!index)
        return std::nullopt;

    Job& job = jobFor(*index);
    const std::uint32_t begin = job.unasked.extract(job.unasked.begin()).value();
    job.sources.insert(key);
    job.lastActivity = clock_();
    return peer.inFlight.emplace_back(BlockRequest{
        .piece = static_cast<std::uint32_t>(*index),
        .begin = begin,
        .length = std::min(kBlockBytes, static_cast<std::uint32_t>(job.bytes.size()) - begin)});
}

std::optional<PiecePicker::FinishedPiece> PiecePicker::receive(PeerKey key,
                                                               const PieceProtocol::Block& block)
{
    Peer& peer = peers_[key];
    // Drops duplicates and answers that come after the piece was abandoned, so no block is
    // subtracted from `missingBytes` twice.
    if (std::erase(peer.inFlight, block.request) == 0)
        return std::nullopt;
    peer.slow = false;

    const int index = static_cast<int>(block.request.piece);
    Job& job = jobs_.at(index);
    std::ranges::copy(block.data, job.bytes.begin() + block.request.begin);
    job.missingBytes -= block.data.size();
    job.lastActivity = clock_();
    if (job.missingBytes > 0)
        return std::nullopt;
    FinishedPiece piece{index, std::move(job.bytes), std::move(job.sources)};
    // The state stays UnderWay without a job, which keeps `canServe` from offering the piece while
    // it is being written.
    jobs_.erase(index);
    return piece;
}

void PiecePicker::settle(int index, bool stored)
{
    const PieceState state = stored ? PieceState::Stored : PieceState::Missing;
    // Pieces found on disk at the start are settled without having been under way, and must not
    // lower the count.
    if (std::exchange(stateOf(index), state) == PieceState::UnderWay)
        --underWay_;
    if (stored)
        spoiled_.erase(index);
    else
        spoiled_.insert(index);
}

void PiecePicker::reclaimStalledJobs()
{
    const Timestamp now = clock_();
    for (auto next = jobs_.begin(); next != jobs_.end();) {
        // The iterator moves on first, because `abandon` erases the entry it pointed to.
        const auto& [index, job] = *next++;
        if (now - job.lastActivity > kStallTime)
            abandon(index);
    }
}

// `index` must be a wanted piece and the peer must have announced pieces, as neither lookup checks
// its range.
bool PiecePicker::canServe(PeerKey peer, int index)
{
    if (stateOf(index) == PieceState::Stored || !peers_.at(peer).has[index - wanted_.first])
        return false;
    const auto job = jobs_.find(index);
    if (job == jobs_.end())
        return stateOf(index) == PieceState::Missing;
    return !job->second.unasked.empty()
           && (!spoiled_.contains(index) || job->second.sources.contains(peer));
}

std::optional<int> PiecePicker::choosePiece(PeerKey peer, std::span<const PieceRange> waited)
{
    // Pieces that someone waits for may begin even when the read-ahead limit is reached.
    for (const PieceRange& range : waited) {
        for (int index = range.first; index < range.end; ++index) {
            if (canServe(peer, index))
                return index;
        }
    }
    for (const auto& [index, job] : jobs_) {
        if (!job.unasked.empty() && canServe(peer, index))
            return index;
    }
    return readAhead(peer);
}

// The cursor stays on a piece until all its blocks are asked for.
std::optional<int> PiecePicker::readAhead(PeerKey peer)
{
    // `underWay_` includes complete pieces that are not settled yet, so a slow disk holds back new
    // ones too.
    const bool mayBegin =
        underWay_ < kLeastReadAheadPieces || underWay_ * metainfo_.pieceLength < kReadAheadBytes;
    for (int step = 0; step < wanted_.count(); ++step) {
        // Wraps around: with 10 pieces and the cursor at 7, the order is 7, 8, 9, 0 and so on to
        // 6.
        const int place = (cursor_ + step) % wanted_.count();
        const int index = wanted_.first + place;
        if ((mayBegin || states_[place] == PieceState::UnderWay) && canServe(peer, index)) {
            cursor_ = place;
            return index;
        }
    }
    return std::nullopt;
}

PiecePicker::Job& PiecePicker::jobFor(int index)
{
    const auto [entry, isNew] = jobs_.try_emplace(index);
    Job& job = entry->second;
    if (isNew) {
        job.missingBytes = metainfo_.pieceSizeAt(index);
        job.bytes.resize(job.missingBytes);
        // A piece of 40 KiB gives offsets 0, 16 KiB and 32 KiB; `nextRequest` cuts the last block
        // to 8 KiB.
        for (std::uint32_t begin = 0; begin < job.missingBytes; begin += kBlockBytes)
            job.unasked.insert(job.unasked.end(), begin);
        stateOf(index) = PieceState::UnderWay;
        ++underWay_;
    }
    return job;
}

// Needs an existing job, so that the count drops once for each `jobFor`. Blocks that had arrived
// are thrown away.
void PiecePicker::abandon(int index)
{
    const auto isOfPiece = [&](const BlockRequest& request) {
        return std::cmp_equal(request.piece, index);
    };
    for (auto& [key, peer] : peers_) {
        if (std::erase_if(peer.inFlight, isOfPiece) > 0)
            peer.slow = true;
    }
    stateOf(index) = PieceState::Missing;
    --underWay_;
    jobs_.erase(index);
}

}  // namespace vl
