#pragma once

#include "vl_netsource/cache/assembler.h"

namespace vl {

// Downloads into the cache. Asking for what is already on its way answers that transfer.
//
// A server that answers a block's range with the whole file is read from its start instead, once
// for all the blocks that are waited for: the title can then be played and sought, if slowly.
// One that answers ranges without telling the length is read block by block from its start, and
// ends where its answers run out.
// Whether an answer tells another version of the file than the title's stored one.
bool isAnotherVersion(const HttpResponseHead& head, const MediaCacheEntry& entry);

class CacheFetcher {
public:
    using IsBusy = std::function<bool(const QString& key)>;
    using TransferPtr = std::shared_ptr<Transfer>;

    // Titles that are busy are spared when the cache makes room.
    CacheFetcher(MediaCacheStore& store, Assembler& assembler, IsBusy isBusy)
        : store_(store), assembler_(assembler), isBusy_(std::move(isBusy))
    {}

    TransferPtr block(CachedMediaTarget* target, CacheEntryPtr entry, ByteSpan span);
    TransferPtr segment(CachedMediaTarget* target, CacheEntryPtr entry, const CacheSegment& record);
    TransferPtr aux(CachedMediaTarget* target, CacheEntryPtr entry, int number);

    // Whether the server's file, whose answer `head` tells another version than the stored one's,
    // is the stored file by a few of its bytes; none when the server does not tell. The same file
    // takes the version as its own.
    Task<std::optional<bool>> holdsTheStoredBytes(CachedMediaTarget* target, CacheEntryPtr entry,
                                                  const HttpResponseHead& head);

private:
    struct Job {
        CachedMediaTarget* target;
        CacheEntryPtr entry;
        QString uri;
        QString path;
        std::optional<ByteSpan> span;
        std::function<void(const QByteArrayList& pieces, std::int64_t bytes)> record;
    };

    static Job blockJob(CachedMediaTarget* target, CacheEntryPtr entry, ByteSpan span);
    TransferPtr start(Job job);
    Task<> run(Job job, TransferPtr transfer);
    Task<std::int64_t> receive(Job job, TransferPtr transfer);
    Task<> keep(const Job& job, TransferPtr transfer, std::int64_t bytes);
    Task<std::int64_t> receiveUntold(const Job& job, TransferPtr transfer, HttpStream* stream,
                                     ByteRange answered);
    Task<std::optional<bool>> isTheStoredFile(const Job& job, TransferPtr transfer,
                                              const HttpResponseHead& head);
    bool tellsTheUntoldLength(const Job& job, const ContentRange& given) const;
    void endsBefore(const Job& job, std::int64_t start);
    bool endsAt(const Job& job, std::int64_t end);

    TransferPtr awaitWholeFile(CachedMediaTarget* target, CacheEntryPtr entry, ByteSpan block);
    Task<> readWholeFile(CachedMediaTarget* target, CacheEntryPtr entry);
    Task<bool> readWholeFileOnce(CachedMediaTarget* target, CacheEntryPtr entry,
                                 std::int64_t* brokeAt);

    MediaCacheStore& store_;
    Assembler& assembler_;
    IsBusy isBusy_;
    int storedCount_ = 0;
};

}  // namespace vl
