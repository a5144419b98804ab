#include "vl_netsource/proxy/segment_responder.h"

#include "vl_netsource/ads/mp2t_pts.h"
#include "vl_netsource/proxy/body_sender.h"

namespace vl {
namespace {

// Beyond so many joins whose clocks are not known yet, a segment is served on its own clock rather
// than wait for all of them to be fetched.
constexpr std::size_t kMostJoinsToLearn = 16;

bool beginsAsMp2t(const QByteArray& bytes)
{
    constexpr qsizetype kPacket = 188;
    return !bytes.isEmpty() && bytes[0] == kTsSyncByte
           && (bytes.size() <= kPacket || bytes[kPacket] == kTsSyncByte);
}

// Serves a file on its way into the cache from the transfer that `fetch` answers. A transfer that
// this request joined, begun before it came, may fail for a reason of its own, such as a
// connection that broke off: the file is then asked for once more, and sent on from where the
// player's copy stopped.
Task<> serveTransfer(HttpExchange* exchange, const TitleDownload* download,
                     std::function<std::shared_ptr<Transfer>()> fetch)
{
    BodySender body(exchange, 200, {{"accept-ranges", "bytes"}}, std::nullopt);
    const std::uint64_t asked = download->requests;
    for (;;) {
        const auto transfer = fetch();
        if (co_await body.follow(transfer, {body.sent(), std::numeric_limits<std::int64_t>::max()}))
            co_return exchange->finish();
        if (transfer->beganBefore(asked))
            continue;
        if (transfer->status.value_or(200) >= 300)
            co_return respondUpstreamFailure(*exchange,
                                             "upstream " + QByteArray::number(*transfer->status));
        co_return respondUpstreamFailure(*exchange);
    }
}

}  // namespace

Task<> SegmentResponder::respondSegment(HttpExchange* exchange, CachedMediaTarget* target,
                                        int variant, int index)
{
    if (const QString name = QString("s/%1/%2").arg(variant).arg(index);
        target->relayedUris.contains(name))
        co_return co_await target->upstream.relay(exchange, target->relayedUris[name]);
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    const CacheSegment* record = entry->segments.find(variant, index);
    if (!record)
        co_return respondNotFound(*exchange);
    CacheSegment segment = *record;
    target->currentVariant = variant;
    target->download->lastSegment = index;
    fills_.ensureFill(target);

    // The assembled file is on one clock already.
    if (!entry->assembled && !segment.keyAux) {
        const Duration shift = co_await clockShiftOf(target, entry, segment);
        if (shift != 0s && co_await serveOnOneClock(exchange, target, entry, segment, shift))
            co_return;
        // Learning the clock may have fetched it.
        if (const CacheSegment* now = entry->segments.find(variant, index))
            segment = *now;
    }
    if (segment.isReady() && !entry->assembled) {
        assembler_.assembleIfComplete(*target, entry);
        if (co_await serveFilePiece(exchange, {entry->segmentFile(segment), {0, segment.bytes}}))
            co_return;
    }
    if (entry->assembled) {
        co_await target->download->rewriting.drained();  // a cut moves the segments
        if (co_await serveFromAssembled(exchange, entry, segment))
            co_return;
    }
    if (entry->assembled)
        co_await target->upstream.relay(exchange, segment.uri);
    else
        co_await serveTransfer(exchange, target->download,
                               [=, this] { return fetcher_.segment(target, entry, segment); });
}

Task<std::optional<Duration>> SegmentResponder::firstPtsOf(CachedMediaTarget* target,
                                                           CacheEntryPtr entry, CacheSegment record)
{
    if (!record.isReady())
        (void)co_await fetcher_.segment(target, entry, record)->stored.future();
    const CacheSegment* stored = entry->segments.find(record.variant, record.index);
    co_return stored ? stored->firstPts : std::nullopt;
}

// Where the playlist says that the clock may start again, the segment before and after each
// such join are read, so that every segment after it plays on the clock of the title's start. An
// advertisement that the served playlist still holds is timed by it as any segment is, known or
// not: the player's position and seeks follow the playlist.
Task<Duration> SegmentResponder::clockShiftOf(CachedMediaTarget* target, CacheEntryPtr entry,
                                              CacheSegment segment)
{
    std::vector<std::pair<CacheSegment, CacheSegment>> joins;
    std::size_t unknown = 0;
    const CacheSegment* before = nullptr;
    for (const CacheSegment& record : entry->segmentsOf(segment.variant)) {
        if (record.index > segment.index)
            break;
        if (before && record.afterDiscontinuity) {
            joins.emplace_back(*before, record);
            unknown += !before->firstPts + !record.firstPts;
        }
        before = &record;
    }
    if (joins.empty() || unknown > kMostJoinsToLearn)
        co_return 0s;
    OneClock clock;
    for (const auto& [last, next] : joins) {
        if (last.keyAux || next.keyAux)
            continue;
        const auto lastStart = co_await firstPtsOf(target, entry, last);
        const auto nextStart = co_await firstPtsOf(target, entry, next);
        if (lastStart && nextStart)
            clock.join(*lastStart + last.duration, *nextStart);
    }
    co_return clock.shift();
}

Task<bool> SegmentResponder::serveOnOneClock(HttpExchange* exchange, CachedMediaTarget* target,
                                             CacheEntryPtr entry, CacheSegment segment,
                                             Duration shift)
{
    if (!segment.isReady())
        (void)co_await fetcher_.segment(target, entry, segment)->stored.future();
    const CacheSegment* stored = entry->segments.find(segment.variant, segment.index);
    if (!stored || !stored->isReady() || entry->assembled)
        co_return false;
    const FilePiece piece{entry->segmentFile(*stored), {0, stored->bytes}};
    QByteArray bytes = co_await runOnWorker([piece] { return readPiece(piece); });
    if (bytes.size() != piece.span.size() || !beginsAsMp2t(bytes))
        co_return false;
    shiftMp2tClock(bytes, shift);
    const std::int64_t total = bytes.size();
    const ByteSpan span = requestedSpan(*exchange, total);
    const bool whole = span.size() == total;
    exchange->respond(whole ? 200 : 206, bytes.mid(span.start, span.size()),
                      whole ? HttpHeaders{{"accept-ranges", "bytes"}} : rangeHeaders(span, total));
    co_return true;
}

Task<bool> SegmentResponder::serveFromAssembled(HttpExchange* exchange, CacheEntryPtr entry,
                                                CacheSegment segment)
{
    for (const auto& [held, span] : entry->assembledLayout()) {
        if (held.variant != segment.variant || held.index != segment.index)
            continue;
        if (co_await serveFilePiece(exchange, {entry->assembledFile(), span}))
            co_return true;
        assembler_.discardAssembled(entry);
    }
    co_return false;
}

Task<> SegmentResponder::respondAux(HttpExchange* exchange, CachedMediaTarget* target, int number)
{
    if (const QString name = QString("x/%1").arg(number); target->relayedUris.contains(name))
        co_return co_await target->upstream.relay(exchange, target->relayedUris[name]);
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    const FilePiece file =
        co_await runOnWorker([path = entry->auxFile(number)] { return wholeFile(path); });
    if (co_await serveFilePiece(exchange, file))
        co_return;
    if (number >= entry->auxUris.size())
        co_return respondNotFound(*exchange);
    co_await serveTransfer(exchange, target->download,
                           [=, this] { return fetcher_.aux(target, entry, number); });
}

}  // namespace vl
