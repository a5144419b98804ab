#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"

#include <QString>

namespace vl {

class MediaCacheStore;
struct CachedMediaTarget;

// A subtitle rendition of the title as one WebVTT text, on the clock of the video that the title's
// cache entry in `store` knows.
Task<Result<QString>> fetchSubtitleRendition(MediaCacheStore& store, CachedMediaTarget* target,
                                             int index);

}  // namespace vl
