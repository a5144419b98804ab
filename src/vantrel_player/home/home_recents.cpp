#include "vantrel_player/home/home_recents.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/session/engine_releases.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl {
namespace {

constexpr int kRecentCount = 6;

}  // namespace

HomeRecents::HomeRecents(AppServices& services)
    : services_(services), covers_(services.paths.recentCovers(), *services.thumbnailStrips)
{}

void HomeRecents::reload()
{
    loading_.restart(load());
}

Task<> HomeRecents::load()
{
    const auto refs = co_await services_.storage->mediaRefs().recents(kRecentCount);
    std::vector<HomeRecentEntry> entries;
    for (const MediaRef& ref : refs.value_or(std::vector<MediaRef>())) {
        const auto position =
            (co_await services_.storage->progress().positionFor(ref.id)).value_or(std::nullopt);
        entries.push_back({ref, position, waitingForCovers_.start(coverOf(ref, position))});
    }
    emit loaded(entries);
}

Task<RecentCoverResolver::Cover> HomeRecents::coverOf(MediaRef ref,
                                                      std::optional<Duration> position)
{
    co_await services_.engineReleases->settled();  // a player that just closed saves its last frame
    co_return co_await covers_.coverFor(ref, position);
}

}  // namespace vl
