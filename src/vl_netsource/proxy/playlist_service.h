#pragma once

#include "vl_netsource/ads/ad_detector.h"
#include "vl_netsource/proxy/fill_scheduler.h"

namespace vl {

struct ServedAhead;

// Serves the playlists of an HLS title, without advertisements and with every URI leading back to
// the proxy, and keeps the title's segment records in step with them. The files of live playlists,
// byte-range playlists and renditions are relayed, not cached.
class PlaylistService {
public:
    PlaylistService(MediaCacheStore& store, Assembler& assembler, FillScheduler& fills)
        : store_(store), assembler_(assembler), fills_(fills), adDetector_(store)
    {}

    Task<> respondMaster(HttpExchange* exchange, CachedMediaTarget* target);
    Task<> respondVariant(HttpExchange* exchange, CachedMediaTarget* target, int variant);

private:
    Task<QString> rewriteMaster(CachedMediaTarget* target, FetchedText source);
    Task<> warmVariants(CachedMediaTarget* target, int first);
    Task<QByteArray> rewriteVariant(CachedMediaTarget* target, int variant, FetchedText source);
    Task<QByteArray> applySegments(CachedMediaTarget* target, int variant, FetchedText source,
                                   std::int64_t segmentCount, std::shared_ptr<ServedAhead> ahead);

    MediaCacheStore& store_;
    Assembler& assembler_;
    FillScheduler& fills_;
    AdDetector adDetector_;
    Scope scope_;
};

}  // namespace vl
