#pragma once

#include "vl_netsource/proxy/body_sender.h"
#include "vl_netsource/proxy/fill_scheduler.h"

namespace vl {

// Answers the requests for a plain file: from the assembled file, from stored blocks, or from
// blocks on their way, as each byte is to be had when its turn comes.
class FileResponder {
public:
    FileResponder(MediaCacheStore& store, CacheFetcher& fetcher, Assembler& assembler,
                  FillScheduler& fills)
        : store_(store), fetcher_(fetcher), assembler_(assembler), fills_(fills)
    {}

    Task<> respond(HttpExchange* exchange, CachedMediaTarget* target);

private:
    // The title's count of upstream requests when a response first asked for a block, kept across
    // its asks again for that block: it earns one more try, and fails with those that wait on it.
    struct FirstAsk {
        std::int64_t block = -1;
        std::uint64_t asked = 0;

        std::uint64_t of(std::int64_t blockStart, std::uint64_t requests)
        {
            if (block != blockStart)
                *this = {blockStart, requests};
            return asked;
        }
    };

    Task<CacheEntryPtr> openMeasured(CachedMediaTarget* target);
    Task<> sendFromTheStart(HttpExchange* exchange, CachedMediaTarget* target, CacheEntryPtr entry);
    Task<bool> sendSome(BodySender* body, CachedMediaTarget* target, CacheEntryPtr entry,
                        ByteSpan rest, FirstAsk* firstAsk);

    MediaCacheStore& store_;
    CacheFetcher& fetcher_;
    Assembler& assembler_;
    FillScheduler& fills_;
};

}  // namespace vl
