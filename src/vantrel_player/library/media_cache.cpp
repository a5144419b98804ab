/*
 * Joins the proxy's cache entries with the stored media references, and treats a title and its
 * companion audio as one thing. The listing hides companions, and removing a title takes its
 * companion along. A path that the proxy names is answered only if it exists on disk at that
 * moment.
 */
#include "vantrel_player/library/media_cache.h"

#include "vl_core/text.h"
#include "vl_storage/media_ref_repository.h"

#include <QFileInfo>

namespace vl {
namespace {

std::optional<QString> existing(const std::optional<QString>& path)
{
    return path && QFileInfo::exists(*path) ? path : std::nullopt;
}

QString withoutTrailingZeros(double number, int decimals)
{
    // The way through a number drops the zeros: "1.50" becomes 1.5, and "2.00" becomes 2.
    return QString::number(QString::number(number, 'f', decimals).toDouble());
}

}  // namespace

QString CachedMediaEntry::name() const
{
    return nonBlank(ref ? ref->displayName : QString()).value_or("未知影片");
}

Task<std::vector<CachedMediaEntry>> MediaCache::cachedMedia()
{
    const auto infos = co_await proxy_.cachedMedia();
    // References that cannot be read count as none: the titles are still listed, under the
    // fallback name.
    const auto refs = (co_await refs_.all()).value_or(std::vector<MediaRef>());
    std::vector<CachedMediaEntry> entries;
    for (const CachedMediaInfo& info : infos) {
        const auto ref = std::ranges::find(refs, info.key, &MediaRef::id);
        if (!isCompanionAudioKey(info.key))
            entries.push_back({ref == refs.end() ? std::nullopt : std::optional(*ref), info});
    }
    co_return entries;
}

Task<bool> MediaCache::removeCached(QString key)
{
    const bool removed = co_await proxy_.removeCached(key);
    // A title that could not be removed keeps its companion, and so its sound. The companion's own
    // removal does not change the answer.
    if (removed)
        co_await proxy_.removeCached(companionAudioKey(key));
    co_return removed;
}

Task<int> MediaCache::clearCache()
{
    int titles = 0;
    for (const CachedMediaEntry& entry : co_await cachedMedia())
        titles += co_await removeCached(entry.info.key);
    co_await proxy_.clearCache();  // companions that have lost their title
    co_return titles;
}

std::optional<QString> MediaCache::assembledPathOfRef(const QString& key) const
{
    return existing(proxy_.assembledPath(key));
}

std::optional<QString> MediaCache::playableAssembledPathOfRef(const QString& key) const
{
    return existing(proxy_.playableAssembledPath(key));
}

std::optional<QString> MediaCache::assembledPathFor(const OpenedMedia& media) const
{
    return media.cacheKey ? assembledPathOfRef(*media.cacheKey) : std::nullopt;
}

// Until its companion is complete too, a title would play without its sound.
Task<bool> MediaCache::hasOfflineCopy(QString key)
{
    const auto info = co_await proxy_.cacheInfoOf(key);
    const auto companion = co_await proxy_.cacheInfoOf(companionAudioKey(key));
    // The entry must be marked complete and its assembled file must still exist. Having no
    // companion entry passes, as the title then needs no second file.
    const bool whole = info && info->complete && assembledPathOfRef(key);
    co_return whole && (!companion || assembledPathOfRef(companion->key));
}

QString formatCacheBytes(std::int64_t bytes)
{
    // A negative size counts as zero. 1,610,612,736 bytes are 1536 MB, shown as "1.5 GB"; 15.4 MB
    // loses its decimal and shows as "15 MB".
    const double megabytes = double(std::max<std::int64_t>(bytes, 0)) / kMiB;
    if (const double gigabytes = megabytes / 1024; gigabytes >= 1)
        return withoutTrailingZeros(gigabytes, gigabytes < 10 ? 2 : 1) + " GB";
    return withoutTrailingZeros(megabytes, megabytes < 10 ? 1 : 0) + " MB";
}

}  // namespace vl
