#pragma once

#include "vl_netsource/cache/cache_entry.h"

namespace vl {

// The paths under which the player finds the files of one HLS title.
struct LoopbackPaths {
    QString token;

    QString variant(int number) const;
    QString segment(int variant, std::int64_t index, const QString& uri) const;
    QString aux(int number) const;
};

// Playlists of what is cached, for when the upstream cannot be reached. Absent when that is
// nothing.
std::optional<QString> offlineMaster(const MediaCacheEntry& entry, const LoopbackPaths& paths);
std::optional<QString> offlineVariant(const MediaCacheEntry& entry, int variant,
                                      const LoopbackPaths& paths);

}  // namespace vl
