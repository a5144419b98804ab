#pragma once

#include "vl_netsource/cache/file_pieces.h"
#include "vl_netsource/cache/media_cache_store.h"
#include "vl_netsource/proxy/title.h"

namespace vl {

// What puts MPEG-TS segments, joined in this order, on the one clock on which they are served;
// none when they are on it as they are.
PieceChange putOnOneClock(const std::vector<CacheSegment>& segments);

// What puts fragmented MP4 segments of one initialisation segment `init`, joined after it in this
// order, on one clock where theirs starts again; none when they are on it as they are. It refuses
// a segment whose times would no longer fit their fields.
PieceChange mp4OnOneClock(const MediaCacheEntry& entry, const std::vector<CacheSegment>& segments,
                          const QString& init);

// Makes and changes the one file of a whole title. Its tasks run on the title's `rewriting` queue.
class Assembler {
public:
    explicit Assembler(MediaCacheStore& store) : store_(store) {}

    // Starts the join in the background. What could not be played alone is never joined: a title
    // that is encrypted, was live or has separate audio.
    void assembleIfComplete(const CachedMediaTarget& target, const CacheEntryPtr& entry);

    // Removes segments of `variant` from the records and from the disk, and answers how many. An
    // assembled file that cannot be cut is discarded.
    Task<int> dropSegments(CacheEntryPtr entry, int variant, std::set<int> indexes);

    // Forgets the assembled file, and with it the data that it held.
    void discardAssembled(const CacheEntryPtr& entry);

private:
    Task<> assemble(CacheEntryPtr entry);
    Task<bool> cutAssembled(CacheEntryPtr entry, std::set<int> indexes);

    MediaCacheStore& store_;
};

}  // namespace vl
