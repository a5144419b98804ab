#include "vl_netsource/proxy/cache_fetcher.h"

#include "vl_async/waiting.h"
#include "vl_netsource/ads/ad_detector.h"
#include "vl_netsource/ads/mp2t_pts.h"

#include <QLocale>

namespace vl {
namespace {

constexpr int kFilesPerCapacityCheck = 20;
constexpr Duration kStallLimit = 30s;
constexpr std::int64_t kLargestSegment = 512 * kMiB;
// How much of a stored block is asked for again to tell a mirror from a replaced file.
constexpr std::int64_t kVersionSampleBytes = 4 * kKiB;

// A transfer stays in memory until it is stored, so a network faster than the disk must wait.
Task<> untilDiskKeepsUp(const TitleDownload* download)
{
    std::vector<Future<Result<>>> storing;
    for (const auto& transfer : download->transfers | std::views::values) {
        if (transfer->received)
            storing.push_back(transfer->stored.future());
    }
    for (const auto& stored : storing)
        co_await stored;
}

std::optional<Duration> firstPtsOf(const QByteArrayList& pieces)
{
    QByteArray head;
    for (const QByteArray& piece : pieces)
        head += piece.left(kPtsSearchBytes - head.size());
    return firstVideoPtsUs(head);
}

// Moves the next `count` bytes of the body into `into`, or drops them without it. `ahead` holds
// what was read beyond them. Answers how many there were, fewer when the body ended first; none
// when it broke off or stalled.
Task<std::optional<std::int64_t>> takeBytes(HttpStream* stream, QByteArray* ahead,
                                            std::int64_t count, Transfer* into)
{
    std::int64_t taken = 0;
    while (taken < count) {
        if (ahead->isEmpty()) {
            const auto piece = co_await withTimeout(stream->read(), kStallLimit);
            if (!piece || !*piece)
                co_return std::nullopt;
            if ((*piece)->isEmpty())
                break;
            *ahead = **piece;
        }
        const QByteArray part = ahead->left(count - taken);
        ahead->remove(0, part.size());
        taken += part.size();
        if (into) {
            into->pieces.append(part);
            into->announce();
        }
    }
    co_return taken;
}

// What a server that ignores a range answers with: the file, unless it tells another length. A
// server may tell the length to HEAD alone and send the body in chunks. What stands in for a block
// without a length, a hotspot's login page or an error of the server, is of another type than the
// file, and a packed body does not hold the file's bytes.
bool isTheWholeFile(const HttpResponseHead& head, const MediaCacheEntry& entry)
{
    if (const auto told = head.contentLength())
        return told == entry.total;
    const std::optional<QString> type = head.contentType();
    const bool otherType =
        type && type != entry.type && (entry.type || type->startsWith("text/html"));
    const QString coding = head.header("content-encoding").value_or("").trimmed().toLower();
    return !otherType && (coding.isEmpty() || coding == "identity");
}

// A date of change tells a version only when it is a second or more before the answer's own date:
// a server that makes the file as it sends it dates it anew in every answer.
std::optional<QString> lastModifiedOf(const HttpResponseHead& head)
{
    const auto modified = head.header("last-modified");
    const auto date = head.header("date");
    if (!modified || !date)
        return modified;
    const auto parsed = [](const QString& text) {
        return QLocale::c().toDateTime(text.trimmed(), "ddd, dd MMM yyyy hh:mm:ss 'GMT'");
    };
    const QDateTime changed = parsed(*modified);
    const QDateTime sent = parsed(*date);
    return changed.isValid() && sent.isValid() && changed.secsTo(sent) >= 1 ? modified
                                                                            : std::nullopt;
}

std::optional<QString> weakTag(std::optional<QString> value)
{
    if (value)
        value = value->trimmed();
    return value && value->startsWith("W/") ? value->mid(2) : value;
}

// A server tells which version of a file an answer is of by its entity tag, its date of change,
// or both. An answer is of another version than (`etag`, `modified`) when one of them differs and
// none is the same: servers behind one name may disagree on one of them for the same file. Tags
// are compared weakly, W/"x" as "x".
bool tellsAnotherVersionThan(const HttpResponseHead& head, const std::optional<QString>& etag,
                             const std::optional<QString>& modified)
{
    bool differs = false;
    bool same = false;
    const auto compare = [&](const std::optional<QString>& kept,
                             const std::optional<QString>& told) {
        if (kept && told)
            (*kept == *told ? same : differs) = true;
    };
    compare(weakTag(etag), weakTag(head.header("etag")));
    compare(modified, lastModifiedOf(head));
    return differs && !same;
}

}  // namespace

// Another version than the kept blocks' and than any found to be of the same file.
bool isAnotherVersion(const HttpResponseHead& head, const MediaCacheEntry& entry)
{
    return tellsAnotherVersionThan(head, entry.etag, entry.modified)
           && std::ranges::all_of(entry.sameFile, [&](const auto& version) {
                  return tellsAnotherVersionThan(head, version.first, version.second);
              });
}

namespace {

// The first bytes of the first stored range, read back from its block's file, or of the joined
// file.
std::optional<std::pair<std::int64_t, QByteArray>> storedSample(const MediaCacheEntry& entry)
{
    if (entry.assembled) {
        const QByteArray bytes = readPiece({entry.assembledFile(), {0, kVersionSampleBytes}});
        return bytes.isEmpty() ? std::nullopt : std::optional(std::pair(std::int64_t(0), bytes));
    }
    if (entry.ranges.ranges().empty())
        return std::nullopt;
    const ByteSpan stored = entry.ranges.ranges().front();
    const ByteSpan block = entry.blockAt(stored.start);
    QFile file(entry.partFile(block.start));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(stored.start - block.start))
        return std::nullopt;
    const QByteArray bytes =
        file.read(std::min({kVersionSampleBytes, stored.size(), block.end - stored.start}));
    return bytes.isEmpty() ? std::nullopt : std::optional(std::pair(stored.start, bytes));
}

}  // namespace

CacheFetcher::TransferPtr CacheFetcher::block(CachedMediaTarget* target, CacheEntryPtr entry,
                                              ByteSpan span)
{
    if (target->download->ignoresRanges)
        return awaitWholeFile(target, entry, entry->blockAt(span.start));
    return start(blockJob(target, entry, span));
}

CacheFetcher::Job CacheFetcher::blockJob(CachedMediaTarget* target, CacheEntryPtr entry,
                                         ByteSpan span)
{
    return {target,
            entry,
            target->uri,
            entry->partFile(span.start),
            span,
            [=](const QByteArrayList&, std::int64_t bytes) {
                entry->ranges.add({span.start, span.start + bytes});
            }};
}

CacheFetcher::TransferPtr CacheFetcher::segment(CachedMediaTarget* target, CacheEntryPtr entry,
                                                const CacheSegment& record)
{
    return start({target, entry, record.uri, entry->segmentFile(record), std::nullopt,
                  [=](const QByteArrayList& pieces, std::int64_t bytes) {
                      if (CacheSegment* stored = entry->segmentOf(record.variant, record.index)) {
                          stored->downloaded = true;
                          stored->bytes = bytes;
                          stored->firstPts = record.keyAux ? std::nullopt : firstPtsOf(pieces);
                      }
                  }});
}

CacheFetcher::TransferPtr CacheFetcher::aux(CachedMediaTarget* target, CacheEntryPtr entry,
                                            int number)
{
    return start({target, entry, entry->auxUris.value(number), entry->auxFile(number), std::nullopt,
                  [](const QByteArrayList&, std::int64_t) {}});
}

CacheFetcher::TransferPtr CacheFetcher::start(Job job)
{
    TitleDownload& download = *job.target->download;
    if (const auto running = download.transfers.find(job.path); running != download.transfers.end())
        return running->second;
    const auto transfer = download.transfers[job.path] = std::make_shared<Transfer>();
    transfer->request = ++download.requests;
    download.transferring.spawn(run(std::move(job), transfer));
    return transfer;
}

Task<> CacheFetcher::run(Job job, TransferPtr transfer)
{
    const auto end = qScopeGuard([&] {
        job.target->download->transfers.erase(job.path);
        transfer->stored.resolve(Err(NetworkFailure("缓存失败")));
        transfer->announce();
    });
    co_await untilDiskKeepsUp(job.target->download);
    co_await keep(job, transfer, co_await receive(job, transfer));
}

// Stores what `transfer` received, `bytes` long.
Task<> CacheFetcher::keep(const Job& job, TransferPtr transfer, std::int64_t bytes)
{
    transfer->received = bytes > 0;
    transfer->announce();
    if (bytes == 0 || !co_await store_.write(job.entry, job.path, transfer->pieces))
        co_return;
    job.record(transfer->pieces, bytes);
    store_.save(job.entry);
    transfer->stored.resolve(Ok());
    assembler_.assembleIfComplete(*job.target, job.entry);
    if (++storedCount_ % kFilesPerCapacityCheck == 0 || job.span)
        co_await store_.enforceCapacity(
            [&](const QString& key) { return key == job.entry->key || isBusy_(key); });
}

// Answers the length of the body; 0 when it failed.
Task<std::int64_t> CacheFetcher::receive(Job job, TransferPtr transfer)
{
    std::optional<QString> range;
    if (job.span)
        range = QString("bytes=%1-%2").arg(job.span->start).arg(job.span->end - 1);
    const auto stream = co_await job.target->upstream.open(job.uri, range);
    if (!stream)
        co_return 0;
    const HttpResponseHead& head = (*stream)->head();
    transfer->status = head.statusCode;
    transfer->contentType = head.contentType();
    if (job.span) {
        const auto given = parseContentRange(head.header("content-range"));
        // Some servers answer every range from the file's first byte, whatever start was asked:
        // they ignore ranges as much as one that answers with the whole file.
        const bool fromTheStartInstead = head.statusCode == 206 && given && given->range.first == 0
                                         && job.span->start != 0
                                         && (!given->total || given->total == job.entry->total);
        if ((head.statusCode == 200 && !given && isTheWholeFile(head, *job.entry))
            || fromTheStartInstead)
            job.target->download->ignoresRanges = true;  // the next request of a block reads it all
        // Past the end of a file of untold length, a server answers 416, or nothing at all, or
        // ignores the range and sends the whole file, which then ends where the range starts.
        const bool empty =
            (head.statusCode == 200 || head.statusCode == 206) && head.contentLength() == 0;
        const bool wholeEndingThere =
            head.statusCode == 200 && !given && head.contentLength() == job.span->start;
        if (head.statusCode == 416 || empty || wholeEndingThere) {
            endsBefore(job, job.span->start);
            co_return 0;
        }
        if (head.statusCode != 206 || !given || given->range.first != job.span->start)
            co_return 0;
        if (given->total && !job.entry->total && tellsTheUntoldLength(job, *given))
            job.entry->total = given->total;
        // A length told before a byte was stored, by HEAD alone, gives way to the answers' own.
        if (given->total && given->total != job.entry->total && job.entry->ranges.ranges().empty()
            && !job.entry->assembled) {
            job.entry->total = given->total;
            store_.save(job.entry);
        }
        if (given->total && given->total != job.entry->total) {
            store_.reset(job.entry);  // another file has taken its place
            co_return 0;
        }
        if (isAnotherVersion(head, *job.entry)) {
            const auto stored = co_await isTheStoredFile(job, transfer, head);
            if (!stored)
                co_return 0;  // not told: the block is asked for again
            if (!*stored) {
                store_.reset(job.entry);  // another file has taken its place
                co_return 0;
            }
        }
        if (!job.entry->etag && !job.entry->modified) {
            job.entry->etag = head.header("etag");
            job.entry->modified = lastModifiedOf(head);
        }
        if (!given->total && !job.entry->total)
            co_return co_await receiveUntold(job, transfer, stream->get(), given->range);
    } else if (head.statusCode != 200 && head.statusCode != 206) {
        co_return 0;
    }
    for (std::int64_t bytes = 0; bytes <= (job.span ? job.span->size() : kLargestSegment);) {
        const auto piece = co_await withTimeout((*stream)->read(), kStallLimit);
        if (!piece || !*piece)
            break;
        if ((*piece)->isEmpty())
            co_return bytes;
        bytes += (*piece)->size();
        transfer->pieces.append(**piece);
        transfer->announce();
    }
    co_return 0;
}

// An answer that tells another version than the stored blocks' may come from another server
// behind the same name, with the same file: a few stored bytes are asked for again and compared.
// Equal bytes make the answer's version one of the file's, not asked about again; other bytes mean
// that the file was replaced. Before a block is stored, the transfers under way are waited for;
// with none, nothing can be joined and the answer's version is taken. None when it is not told.
Task<std::optional<bool>> CacheFetcher::isTheStoredFile(const Job& job, TransferPtr transfer,
                                                        const HttpResponseHead& head)
{
    transfer->versionInDoubt = true;
    const auto doubted = qScopeGuard([&] { transfer->versionInDoubt = false; });
    const TitleDownload& download = *job.target->download;
    while (job.entry->ranges.ranges().empty() && !job.entry->removed) {
        const auto other = std::ranges::find_if(download.transfers, [&](const auto& running) {
            return running.second != transfer && !running.second->versionInDoubt;
        });
        if (other == download.transfers.end()) {
            job.entry->etag = head.header("etag");
            job.entry->modified = lastModifiedOf(head);
            co_return true;
        }
        const auto running = other->second;
        if (!co_await waitAtMost(running->stored.future(), kStallLimit))
            co_return std::nullopt;
    }
    co_return co_await holdsTheStoredBytes(job.target, job.entry, head);
}

Task<std::optional<bool>> CacheFetcher::holdsTheStoredBytes(CachedMediaTarget* target,
                                                            CacheEntryPtr entry,
                                                            const HttpResponseHead& head)
{
    const auto sample = storedSample(*entry);
    if (!sample || entry->removed)
        co_return std::nullopt;
    const auto& [start, bytes] = *sample;
    const auto stream = co_await target->upstream.open(
        target->uri, QString("bytes=%1-%2").arg(start).arg(start + bytes.size() - 1));
    if (!stream)
        co_return std::nullopt;
    const auto given = parseContentRange((*stream)->head().header("content-range"));
    if ((*stream)->head().statusCode != 206 || !given || given->range.first != start)
        co_return std::nullopt;
    QByteArray ahead;
    Transfer read;
    const auto taken = co_await takeBytes(stream->get(), &ahead, bytes.size(), &read);
    if (!taken || *taken < bytes.size())
        co_return std::nullopt;
    if (read.pieces.join() != bytes)
        co_return false;
    entry->sameFile.emplace_back(head.header("etag"), lastModifiedOf(head));
    co_return true;
}

// The bytes of a range answer that does not tell the file's length are the bytes asked for, from
// `answered.first` to `answered.last`, and a body that ends short of its own range is a failure.
// Many servers answer no more than so much of any range: an answer shorter than the span asked for
// does not end the file, whose rest is asked for from where it stopped.
Task<std::int64_t> CacheFetcher::receiveUntold(const Job& job, TransferPtr transfer,
                                               HttpStream* stream, ByteRange answered)
{
    const std::int64_t told = answered.size();
    if (told > job.span->size())
        co_return 0;
    std::int64_t bytes = 0;
    while (bytes < told) {
        const auto piece = co_await withTimeout(stream->read(), kStallLimit);
        if (!piece || !*piece || (*piece)->isEmpty() || bytes + (*piece)->size() > told)
            co_return 0;
        bytes += (*piece)->size();
        transfer->pieces.append(**piece);
        transfer->announce();
    }
    TitleDownload& download = *job.target->download;
    const std::int64_t end = job.span->start + bytes;
    if (job.span->start <= download.readFromTheStart
        || job.entry->ranges.covers({0, job.span->start}))
        download.readFromTheStart = std::max(download.readFromTheStart, end);
    co_return bytes;
}

// A server that has not told the length of the file may tell it at last, in an answer that reaches
// its end: a length short of what was read is that of another file.
bool CacheFetcher::tellsTheUntoldLength(const Job& job, const ContentRange& given) const
{
    const auto& stored = job.entry->ranges.ranges();
    return job.target->download->untoldLength && *given.total > given.range.last
           && *given.total >= job.target->download->readFromTheStart
           && (stored.empty() || stored.back().end <= *given.total);
}

// A 416 to a range from `start` of a file of untold length ends it there, when the byte before it
// is known to be there.
void CacheFetcher::endsBefore(const Job& job, std::int64_t start)
{
    if (job.target->download->readFromTheStart == start
        || (start > 0 && job.entry->ranges.covers({start - 1, start})))
        endsAt(job, start);
}

// True when the file of untold length takes `end` as its length: not when an answer has carried
// bytes beyond it.
bool CacheFetcher::endsAt(const Job& job, std::int64_t end)
{
    if (job.entry->total || !job.target->download->untoldLength || end == 0
        || job.target->download->readFromTheStart > end)
        return false;
    job.entry->total = end;  // before the transfer ends, so that its readers know it
    store_.save(job.entry);
    assembler_.assembleIfComplete(*job.target, job.entry);
    return true;
}

// `block` of the title is waited for: the reading of the whole file fills it when it gets there.
CacheFetcher::TransferPtr CacheFetcher::awaitWholeFile(CachedMediaTarget* target,
                                                       CacheEntryPtr entry, ByteSpan block)
{
    TitleDownload& download = *target->download;
    const QString path = entry->partFile(block.start);
    if (const auto running = download.transfers.find(path); running != download.transfers.end())
        return running->second;
    const auto transfer = download.awaitedBlocks[block.start] = std::make_shared<Transfer>();
    download.transfers[path] = transfer;
    // Filled by the reading under way, or else by the one that begins now.
    transfer->request =
        download.readingWholeFile ? download.wholeFileRequest : download.requests + 1;
    if (!download.readingWholeFile)
        download.transferring.spawn(readWholeFile(target, entry));
    return transfer;
}

Task<> CacheFetcher::readWholeFile(CachedMediaTarget* target, CacheEntryPtr entry)
{
    TitleDownload& download = *target->download;
    download.readingWholeFile = true;
    const auto failFrom = [&](std::int64_t position) {
        const auto failed = download.awaitedBlocks.lower_bound(position);
        for (auto awaited = failed; awaited != download.awaitedBlocks.end(); ++awaited) {
            download.transfers.erase(entry->partFile(awaited->first));
            awaited->second->stored.resolve(Err(NetworkFailure("缓存失败")));
            awaited->second->announce();
        }
        download.awaitedBlocks.erase(failed, download.awaitedBlocks.end());
    };
    const auto end = qScopeGuard([&] {
        download.readingWholeFile = false;
        failFrom(0);
    });
    // A block asked for behind the reading waits for the next one, also when this one breaks off
    // further on: the blocks from there fail with it.
    while (!download.awaitedBlocks.empty() && !entry->removed) {
        std::int64_t brokeAt = 0;
        if (co_await readWholeFileOnce(target, entry, &brokeAt))
            continue;
        failFrom(brokeAt);
        if (brokeAt == 0)
            co_return;
    }
}

// Reads the file from its start for as long as the title is busy or a block ahead is waited for,
// and keeps the blocks that are not stored yet as they pass. A file whose length nobody told is
// measured by reading it to its end; a later reading of it holds to that length, and fails when
// the body ends short of it. False when the reading failed, with `brokeAt` the start of the block
// where the body broke off; 0 when it failed before it.
Task<bool> CacheFetcher::readWholeFileOnce(CachedMediaTarget* target, CacheEntryPtr entry,
                                           std::int64_t* brokeAt)
{
    TitleDownload& download = *target->download;
    download.wholeFileRequest = ++download.requests;
    for (const TransferPtr& awaited : download.awaitedBlocks | std::views::values)
        awaited->request = download.wholeFileRequest;
    const auto stream = co_await target->upstream.open(target->uri);
    if (!stream || (*stream)->head().statusCode != 200)
        co_return false;
    if (const auto told = (*stream)->head().contentLength(); told && told != entry->total)
        co_return false;  // another file than the one measured
    // Of another version than the stored blocks, the file may be the same one from another server:
    // the first stored block that the reading passes tells, before anything else is kept.
    bool inDoubt = isAnotherVersion((*stream)->head(), *entry);
    const auto replaced = [&] {
        const CacheEntryPtr fresh = store_.reset(entry);  // of the same length
        fresh->total = entry->total;
        fresh->type = entry->type;
        return false;
    };
    if (inDoubt && entry->ranges.ranges().empty()) {
        entry->etag = entry->modified = std::nullopt;
        inDoubt = false;
    }
    if (!entry->etag && !entry->modified) {
        entry->etag = (*stream)->head().header("etag");
        entry->modified = lastModifiedOf((*stream)->head());
    }
    QByteArray ahead;
    for (std::int64_t at = 0; !entry->total || at < *entry->total;) {
        ByteSpan block = entry->blockAt(at);
        if (entry->removed)
            co_return false;
        if (download.awaitedBlocks.lower_bound(block.start) == download.awaitedBlocks.end()
            && !isBusy_(entry->key))
            co_return true;
        const QString path = entry->partFile(block.start);
        TransferPtr transfer;
        if (const auto awaited = download.awaitedBlocks.find(block.start);
            awaited != download.awaitedBlocks.end())
            transfer = awaited->second;
        else if (!entry->ranges.covers(block) && !download.transfers.contains(path))
            transfer = download.awaitedBlocks[block.start] = download.transfers[path] =
                std::make_shared<Transfer>();
        if (transfer) {
            transfer->request = download.wholeFileRequest;
            transfer->contentType = (*stream)->head().contentType();
        }
        if (inDoubt && transfer)
            co_return replaced();  // nothing stored before it to tell by
        const bool checking = inDoubt && !transfer && entry->ranges.covers(block);
        Transfer passing;
        const auto taken = co_await takeBytes(stream->get(), &ahead, block.size(),
                                              checking ? &passing : transfer.get());
        if (checking && taken && *taken == block.size()) {
            if (passing.pieces.join() != readPiece({path, {0, block.size()}}))
                co_return replaced();
            entry->sameFile.emplace_back((*stream)->head().header("etag"),
                                         lastModifiedOf((*stream)->head()));
            inDoubt = false;
        }
        if (!taken || (*taken < block.size() && (entry->total || at + *taken == 0))) {
            *brokeAt = at;
            co_return false;
        }
        if (*taken < block.size()) {
            block.end = at + *taken;
            entry->total = block.end;  // before the transfer ends, so that its readers know it
        }
        at = block.end;
        if (!transfer)
            continue;
        download.awaitedBlocks.erase(block.start);
        const auto forget = qScopeGuard([&] {
            download.transfers.erase(path);
            transfer->stored.resolve(Err(NetworkFailure("缓存失败")));
            transfer->announce();
        });
        co_await keep(blockJob(target, entry, block), transfer, block.size());
    }
    store_.save(entry);  // its length, when this reading found it at the end of the last block
    assembler_.assembleIfComplete(*target, entry);
    co_return true;
}

}  // namespace vl
