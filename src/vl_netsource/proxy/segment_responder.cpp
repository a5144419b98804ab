#include "vl_netsource/proxy/segment_responder.h"

#include "vl_netsource/proxy/body_sender.h"

namespace vl {
namespace {

Task<> serveTransfer(HttpExchange* exchange, std::shared_ptr<Transfer> transfer)
{
    BodySender body(exchange, 200, {{"accept-ranges", "bytes"}}, std::nullopt);
    if (co_await body.follow(transfer, {0, std::numeric_limits<std::int64_t>::max()}))
        exchange->finish();
    else if (transfer->status.value_or(200) >= 300)
        respondUpstreamFailure(*exchange, "upstream " + QByteArray::number(*transfer->status));
    else
        respondUpstreamFailure(*exchange);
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
    const CacheSegment segment = *record;
    target->currentVariant = variant;
    target->download->lastSegment = index;
    fills_.ensureFill(target);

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
        co_await serveTransfer(exchange, fetcher_.segment(target, entry, segment));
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
    co_await serveTransfer(exchange, fetcher_.aux(target, entry, number));
}

}  // namespace vl
