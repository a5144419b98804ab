#pragma once

#include "vl_netsource/cache/assembler.h"

namespace vl {

// Whether an assembled title may still hold advertisements.
bool needsAdSweep(const MediaCacheEntry& entry);

// Cuts advertisements out of an assembled file. Its tasks run on the title's `rewriting` queue.
class AdCutter {
public:
    AdCutter(MediaCacheStore& store, Assembler& assembler) : store_(store), assembler_(assembler) {}

    // By remembered runs and the file's own clocks. Answers the number of segments cut.
    Task<int> stripLocal(QString key);

    // When that cuts nothing, by the playlist at `uri`, once for a title. Answers the breaks cut.
    Task<Result<int>> strip(QString key, QString uri, Upstream upstream);

private:
    MediaCacheStore& store_;
    Assembler& assembler_;
};

}  // namespace vl
