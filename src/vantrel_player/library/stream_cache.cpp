/*
 * Answers for the cached media by combining the proxy's cache with the stored records and the
 * disk.
 */
#include "vantrel_player/library/stream_cache.h"

#include "vl_storage/sqlite_local_storage.h"

#include <QFile>

namespace vl {
namespace {

// A file may have been deleted since the proxy noted its path, so the path counts only while the
// file exists.
std::optional<QString> ifOnDisk(const std::optional<QString>& path)
{
    return path && QFile::exists(*path) ? path : std::nullopt;
}

}  // namespace

std::optional<QString> StreamCache::assembledPathOfRef(const QString& key) const
{
    return ifOnDisk(proxy_.assembledPath(key));
}

std::optional<QString> StreamCache::playableAssembledPathOfRef(const QString& key) const
{
    return ifOnDisk(proxy_.playableAssembledPath(key));
}

Task<std::vector<CachedMediaEntry>> StreamCache::listEntries()
{
    const auto refs = (co_await storage_.mediaRefs().all()).value_or(std::vector<MediaRef>());
    std::vector<CachedMediaEntry> entries;
    for (const CachedMediaInfo& info : co_await proxy_.cachedMedia()) {
        // Companion audio has a key of its own in the cache but is no medium to list.
        if (isCompanionAudioKey(info.key))
            continue;
        const auto ref = std::ranges::find(refs, info.key, &MediaRef::id);
        // A cached medium without a stored record is still listed, with no ref.
        entries.push_back({ref == refs.end() ? std::nullopt : std::optional(*ref), info});
    }
    co_return entries;
}

Task<bool> StreamCache::removeWithCompanion(QString key)
{
    const bool removed = co_await proxy_.removeCached(key);
    // The companion goes only after the medium itself, and the result speaks for the medium alone.
    if (removed)
        co_await proxy_.removeCached(companionAudioKey(key));
    co_return removed;
}

}  // namespace vl
