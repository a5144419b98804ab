#pragma once

#include "vantrel_player/home/recent_cover_resolver.h"
#include "vl_netsource/cache/cache_types.h"

#include <QObject>

namespace vl {

class AppServices;

struct HomeRecentEntry {
    MediaRef ref;
    std::optional<Duration> position;
    Future<RecentCoverResolver::Cover> cover;
    std::optional<QString> cacheLabel;
};

// "已缓存 40% · 120 MB"; nothing while nothing is cached.
std::optional<QString> cacheBadgeLabel(const std::optional<CachedMediaInfo>& info);

// The media opened last, with where the learner stopped and their covers. What cannot be read is
// left out.
class HomeRecents : public QObject {
    Q_OBJECT

public:
    explicit HomeRecents(AppServices& services);

    // Replaces a load that still runs.
    void reload();

    // Reads the cache badges and the usage again.
    void refreshCacheSnapshot();

signals:
    void loaded(const std::vector<vl::HomeRecentEntry>& entries, const vl::CacheUsage& usage);

private:
    Task<> load();
    Task<> publish(std::vector<HomeRecentEntry> entries);
    Task<RecentCoverResolver::Cover> coverOf(MediaRef ref, std::optional<Duration> position);

    AppServices& services_;
    RecentCoverResolver covers_;
    std::vector<HomeRecentEntry> entries_;
    Scope waitingForCovers_;
    Scope loading_;
};

}  // namespace vl
