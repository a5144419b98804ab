#include "vl_netsource/proxy/cache_fetcher.h"

#include "vl_async/waiting.h"
#include "vl_netsource/ads/ad_detector.h"
#include "vl_netsource/ads/mp2t_pts.h"

namespace vl {
namespace {

constexpr int kFilesPerCapacityCheck = 20;
constexpr Duration kStallLimit = 30s;
constexpr std::int64_t kLargestSegment = 512 * kMiB;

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

}  // namespace

CacheFetcher::TransferPtr CacheFetcher::block(CachedMediaTarget* target, CacheEntryPtr entry,
                                              ByteSpan span)
{
    return start({target, entry, target->uri, entry->partFile(span.start), span,
                  [=](const QByteArrayList&, std::int64_t bytes) {
                      entry->ranges.add({span.start, span.start + bytes});
                  }});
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
    const std::int64_t bytes = co_await receive(job, transfer);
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
        if (head.statusCode != 206 || !given || given->range.first != job.span->start)
            co_return 0;
        if (given->total && given->total != job.entry->total) {
            store_.reset(job.entry);  // another file has taken its place
            co_return 0;
        }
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

}  // namespace vl
