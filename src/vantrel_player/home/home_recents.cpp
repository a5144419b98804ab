/*
 * Reads the recent media from storage, adds position, cover and cache badge, and emits the
 * finished list. A full load and a mere refresh of the badges both end in `publish()` and share
 * one scope, so a reload replaces either.
 */
#include "vantrel_player/home/home_recents.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/session/engine_releases.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl {
namespace {

constexpr int kRecentCount = 6;

}  // namespace

// A complete title shows its size without a percentage.
std::optional<QString> cacheBadgeLabel(const std::optional<CachedMediaInfo>& info)
{
    if (!info || info->bytes <= 0)
        return std::nullopt;
    const QString share = info->complete ? "" : QString("%1% · ").arg(qRound(info->fraction * 100));
    return "已缓存 " + share + formatCacheBytes(info->bytes);
}

HomeRecents::HomeRecents(AppServices& services)
    : services_(services),
      covers_(services.paths.recentCovers(), *services.thumbnailStrips,
              services.mediaLibrary->cache())
{}

void HomeRecents::reload()
{
    loading_.restart(load());
}

// A running load publishes fresh badges itself, so nothing is started beside it. `publish()` works
// on a copy of the entries.
void HomeRecents::refreshCacheSnapshot()
{
    if (!loading_.isRunning())
        loading_.spawn(publish(entries_));
}

Task<> HomeRecents::load()
{
    const auto refs = co_await services_.storage->mediaRefs().recents(kRecentCount);
    std::vector<HomeRecentEntry> entries;
    for (const MediaRef& ref : refs.value_or(std::vector<MediaRef>())) {
        // A position that cannot be read counts as none; the entry stays.
        const auto position =
            (co_await services_.storage->progress().positionFor(ref.id)).value_or(std::nullopt);
        // The cover is started, not awaited, so the list can appear before its pictures. Its
        // separate scope keeps a restart of `loading_` from cancelling it.
        entries.push_back({ref, position, waitingForCovers_.start(coverOf(ref, position)), {}});
    }
    co_await publish(std::move(entries));
}

Task<> HomeRecents::publish(std::vector<HomeRecentEntry> entries)
{
    StreamProxy& proxy = services_.mediaLibrary->cache().proxy();
    for (HomeRecentEntry& entry : entries) {
        if (entry.ref.isOnline())
            entry.cacheLabel = cacheBadgeLabel(co_await proxy.cacheInfoOf(entry.ref.id));
    }
    const CacheUsage usage = co_await proxy.cacheUsage();
    // Replaced only after the last wait, so a cancelled run leaves the former list whole.
    entries_ = std::move(entries);
    emit loaded(entries_, usage);
}

Task<RecentCoverResolver::Cover> HomeRecents::coverOf(MediaRef ref,
                                                      std::optional<Duration> position)
{
    co_await services_.engineReleases->settled();  // a player that just closed saves its last frame
    co_return co_await covers_.coverFor(ref, position);
}

}  // namespace vl
