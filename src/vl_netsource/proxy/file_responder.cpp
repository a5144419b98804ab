#include "vl_netsource/proxy/file_responder.h"

#include "vl_async/waiting.h"

namespace vl {
namespace {

// A title that is cached must not wait long for a server that has gone.
constexpr Duration kRecheckPatience = 3s;

struct Measure {
    std::int64_t total = 0;  // when unknown
    std::optional<QString> type;
    bool ignoresRanges = false;  // a range was answered with the whole file
    bool untoldLength = false;   // a range was answered without the total
    std::optional<HttpResponseHead> head;
};

// What one answer tells of the file: to HEAD, or to a range of its first two bytes. None when it
// failed.
Task<std::optional<Measure>> answerTo(CachedMediaTarget* target, bool byHead)
{
    const auto stream = co_await (byHead ? target->upstream.open(target->uri, {}, "HEAD")
                                         : target->upstream.open(target->uri, "bytes=0-1"));
    if (!stream)
        co_return std::nullopt;
    const HttpResponseHead& head = (*stream)->head();
    const auto range = parseContentRange(head.header("content-range"));
    const auto total = head.statusCode == 200 ? head.contentLength()
                       : range                ? range->total
                                              : std::nullopt;
    co_return Measure{total > 0 ? *total : 0, head.contentType(), !byHead && head.statusCode == 200,
                      !byHead && head.statusCode == 206 && range && range->range.first == 0
                          && !range->total,
                      head};
}

// A HEAD answer may tell a length that is not the file's, from a stale copy or another file: one
// that differs from the `known` length of a stored title is taken only when a range answer does not
// tell the length. A stored title waits a while for each answer, and takes HEAD's length when the
// range answer is late.
Task<Measure> probeTotal(CachedMediaTarget* target, std::optional<std::int64_t> known)
{
    std::optional<Measure> byHead;
    if (!known) {
        byHead = co_await answerTo(target, true);
    } else if (auto inTime = co_await withTimeout(answerTo(target, true), kRecheckPatience)) {
        byHead = *inTime;
    } else {
        co_return Measure{};  // the server has gone
    }
    if (byHead && byHead->total > 0 && (!known || byHead->total == known))
        co_return *byHead;
    const std::optional<Measure> byRange =
        known ? (co_await withTimeout(answerTo(target, false), kRecheckPatience))
                    .value_or(std::nullopt)
              : co_await answerTo(target, false);
    if (byRange && byRange->total > 0)
        co_return *byRange;
    if (byHead && byHead->total > 0)
        co_return *byHead;
    if (byRange)
        co_return *byRange;
    co_return Measure{.type = byHead ? byHead->type : std::nullopt};
}

// An expired link or a hotspot's login answers with a page, which is no new version of the title.
bool isStandIn(const Measure& measure, const MediaCacheEntry& entry)
{
    return entry.total && measure.type != entry.type
           && measure.type.value_or("").startsWith("text/html");
}

// The first byte from `position` on that is not stored.
std::int64_t firstMissing(const RangeSet& stored, std::int64_t position)
{
    for (const ByteSpan held : stored.ranges()) {
        if (held.start <= position && position < held.end)
            return held.end;
    }
    return position;
}

// Whether a response whose block's transfer has failed asks for the block again. A response gives
// up on a block only when an upstream request begun after it asked (`asked`, the title's count of
// requests then) has failed: one that it joined, begun before, may have failed for a reason of its
// own, such as a range that the server answered with the whole file, or a reading from the start
// that broke off before the block. A block that it asked for by its range itself is read from the
// start when that answer taught that the server ignores ranges.
bool asksAgain(const Transfer& failed, std::uint64_t asked, bool ignoredRangesBefore,
               const TitleDownload& download)
{
    return failed.beganBefore(asked) || (!ignoredRangesBefore && download.ignoresRanges);
}

}  // namespace

Task<> FileResponder::respond(HttpExchange* exchange, CachedMediaTarget* target)
{
    const CacheEntryPtr entry = co_await openMeasured(target);
    const TitleDownload& download = *target->download;
    if (!entry->total && (download.ignoresRanges || download.untoldLength) && !exchange->isHead())
        co_return co_await sendFromTheStart(exchange, target, entry);
    if (!entry->total)
        co_return co_await target->upstream.relay(exchange, target->uri);
    const HttpHeaders type =
        entry->type ? HttpHeaders{{"content-type", *entry->type}} : HttpHeaders();
    if (exchange->isHead())
        co_return exchange->start(200, withHeader(type, "accept-ranges", "bytes"), entry->total);

    ByteSpan span = requestedSpan(*exchange, *entry->total);
    target->download->fillPosition = span.end;
    BodySender body(exchange, 206, rangeHeaders(span, *entry->total) + type, span.size());
    // A length that HEAD alone told may give way to the first answer's before a byte goes out: the
    // player is then told the file's own.
    body.beforeHead([&, told = *entry->total] {
        if (entry->total.value_or(told) == told)
            return;
        span = requestedSpan(*exchange, *entry->total);
        target->download->fillPosition = span.end;
        body.retell("content-range",
                    *headerValue(rangeHeaders(span, *entry->total), "content-range"), span.size());
    });
    fills_.ensureFill(target);
    FirstAsk firstAsk;
    // The length may have been told wrongly before the answers told it: the file ends at its own.
    while (body.sent() < span.size() && span.start + body.sent() < entry->total.value_or(0)
           && !entry->removed) {
        if (!co_await sendSome(&body, target, entry, {span.start + body.sent(), span.end},
                               &firstAsk))
            break;
    }
    if (!exchange->headSent() && span.start == 0)
        co_return co_await target->upstream.relay(exchange, target->uri);  // it may ignore ranges
    respondUpstreamFailure(*exchange);
}

Task<CacheEntryPtr> FileResponder::openMeasured(CachedMediaTarget* target)
{
    CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    const TitleDownload& download = *target->download;
    if (target->lengthChecked && (entry->total || download.ignoresRanges || download.untoldLength))
        co_return entry;
    const Measure measure = co_await probeTotal(target, entry->total);
    target->lengthChecked = true;
    entry = co_await store_.open(target->key, target->duration);
    if (measure.total == 0 && !entry->total && measure.ignoresRanges) {
        target->download->ignoresRanges = true;  // nor does it tell the length
        entry->type = entry->type ? entry->type : measure.type;
    }
    if (measure.total == 0 && !entry->total && measure.untoldLength) {
        target->download->untoldLength = true;
        entry->type = entry->type ? entry->type : measure.type;
    }
    // Of the same length and another version: stored blocks of a replaced file are not played,
    // nor kept by the transfers of it under way. A server slow to tell leaves them played.
    if (entry->total && measure.total == entry->total && measure.head
        && isAnotherVersion(*measure.head, *entry)
        && (co_await withTimeout(fetcher_.holdsTheStoredBytes(target, entry, *measure.head),
                                 kRecheckPatience))
                   .value_or(std::nullopt)
               == false) {
        target->download->transferring.cancel();
        const std::optional<QString> type = entry->type;
        entry = store_.reset(entry);
        entry->total = measure.total;
        entry->type = type;
    }
    if (measure.total > 0 && measure.total != entry->total && !isStandIn(measure, *entry)) {
        if (entry->total || !entry->segments.empty()) {
            target->download->transferring.cancel();
            entry = store_.reset(entry);
        }
        entry->total = measure.total;
        entry->type = measure.type;
    }
    if (entry->total)
        store_.save(entry);
    assembler_.assembleIfComplete(*target, entry);
    co_return entry;
}

// False when the response cannot go on.
Task<bool> FileResponder::sendSome(BodySender* body, CachedMediaTarget* target, CacheEntryPtr entry,
                                   ByteSpan rest, FirstAsk* firstAsk)
{
    if (entry->assembled) {
        if (!co_await body->send({entry->assembledFile(), rest}))
            assembler_.discardAssembled(entry);
        co_return true;
    }
    const std::int64_t before = body->sent();
    const ByteSpan block = entry->blockAt(rest.start);
    const ByteSpan wanted{rest.start, std::min(rest.end, block.end)};
    if (entry->ranges.covers(wanted)) {
        for (const FilePiece& piece :
             co_await runOnWorker([dir = entry->dir, wanted] { return partPieces(dir, wanted); })) {
            if (!co_await body->send(piece))
                break;
        }
        if (body->sent() > before || entry->assembled)
            co_return true;
    }
    // A server may answer less than a block: then the rest is asked for by itself. One that ignores
    // ranges fills whole blocks.
    const bool ignoresRanges = target->download->ignoresRanges;
    const ByteSpan missing =
        ignoresRanges
            ? block
            : ByteSpan{std::min(rest.start, firstMissing(entry->ranges, block.start)), block.end};
    const std::uint64_t asked = firstAsk->of(block.start, target->download->requests);
    const auto transfer = fetcher_.block(target, entry, missing);
    const bool intact =
        co_await body->follow(transfer, {wanted.start - missing.start, wanted.end - missing.start});
    if (!intact && asksAgain(*transfer, asked, ignoresRanges, *target->download))
        co_return true;  // the rest is asked for again
    if (!intact || body->sent() - before == wanted.size())
        co_return intact;
    co_await transfer->stored.future();
    co_return body->sent() > before || firstMissing(entry->ranges, block.start) > missing.start;
}

// The whole file from its start, without ranges or length, as the upstream sends it: from the one
// reading of it that caches it as it passes, or block by block from a server that answers ranges
// without telling the length.
Task<> FileResponder::sendFromTheStart(HttpExchange* exchange, CachedMediaTarget* target,
                                       CacheEntryPtr entry)
{
    BodySender body(exchange, 200,
                    entry->type ? HttpHeaders{{"content-type", *entry->type}} : HttpHeaders(),
                    std::nullopt);
    FirstAsk firstAsk;
    for (std::int64_t at = 0; !entry->removed; at = body.sent()) {
        if (entry->total && at >= *entry->total)
            co_return exchange->finish();
        const ByteSpan block = entry->blockAt(at);
        const bool stored = entry->assembled || entry->ranges.covers({at, block.end});
        // An answer may have carried less than a block: the rest is asked for by itself.
        const bool ignoresRanges = target->download->ignoresRanges;
        const ByteSpan missing = ignoresRanges ? block : ByteSpan{at, block.end};
        const std::uint64_t asked = firstAsk.of(block.start, target->download->requests);
        const auto transfer = stored ? nullptr : fetcher_.block(target, entry, missing);
        const bool intact =
            stored ? co_await sendSome(&body, target, entry, {at, block.end}, &firstAsk)
                   : co_await body.follow(transfer, {at - missing.start, missing.size()});
        // A server that answered the range with the whole file, as some do past its end, is read
        // from its start instead: the end of that reading is the film's.
        if (!stored && !intact && asksAgain(*transfer, asked, ignoresRanges, *target->download))
            continue;
        // The stored blocks may have been joined into one file, or that file lost, meanwhile:
        // then nothing came of them, and the next turn sends from where the bytes are now.
        const bool atTheEnd = entry->total && body.sent() >= *entry->total;
        if (!atTheEnd && (!intact || (!stored && body.sent() == at)))
            co_return;  // cut off, so that the player does not take a part for the whole
    }
}

}  // namespace vl
