/*
 * Answers a player's requests for one HLS title through coroutines that write to an HttpExchange.
 * The object holds four references to shared services and no state of its own, so what one answer
 * must pass to another goes through those services or the target.
 */
#pragma once

#include "vl_netsource/proxy/fill_scheduler.h"

namespace vl {

// Answers the requests for the segments, keys and init sections of an HLS title.
class SegmentResponder {
public:
    SegmentResponder(MediaCacheStore& store, CacheFetcher& fetcher, Assembler& assembler,
                     FillScheduler& fills)
        : store_(store), fetcher_(fetcher), assembler_(assembler), fills_(fills)
    {}

    Task<> respondSegment(HttpExchange* exchange, CachedMediaTarget* target, int variant,
                          int index);
    Task<> respondAux(HttpExchange* exchange, CachedMediaTarget* target, int number);

private:
    // The entry comes as a shared pointer and the record by value, so both outlive a suspension;
    // the raw target must stay alive until the task ends.
    Task<std::optional<Duration>> firstPtsOf(CachedMediaTarget* target, CacheEntryPtr entry,
                                             CacheSegment record);
    Task<Duration> clockShiftOf(CachedMediaTarget* target, CacheEntryPtr entry,
                                CacheSegment segment);
    Task<bool> serveOnOneClock(HttpExchange* exchange, CachedMediaTarget* target,
                               CacheEntryPtr entry, CacheSegment segment, Duration shift);
    Task<bool> serveFromAssembled(HttpExchange* exchange, CacheEntryPtr entry,
                                  CacheSegment segment);

    // None of these four is owned, so they must outlive this object and its tasks.
    MediaCacheStore& store_;
    CacheFetcher& fetcher_;
    Assembler& assembler_;
    FillScheduler& fills_;
};

}  // namespace vl
