#pragma once

#include "vl_netsource/cache/cache_entry.h"

namespace vl {

QByteArray encodeMetaJson(const MediaCacheEntry& entry);

// The entry without its `dir`. Absent when the record is damaged.
std::optional<MediaCacheEntry> decodeMetaJson(QByteArrayView bytes);

}  // namespace vl
