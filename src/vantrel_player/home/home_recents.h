#pragma once

#include "vantrel_player/home/recent_cover_resolver.h"

#include <QObject>

namespace vl {

class AppServices;

struct HomeRecentEntry {
    MediaRef ref;
    std::optional<Duration> position;
    Future<RecentCoverResolver::Cover> cover;
};

// The media opened last, with where the learner stopped and their covers. What cannot be read is
// left out.
class HomeRecents : public QObject {
    Q_OBJECT

public:
    explicit HomeRecents(AppServices& services);

    // Replaces a load that still runs.
    void reload();

signals:
    void loaded(const std::vector<vl::HomeRecentEntry>& entries);

private:
    Task<> load();
    Task<RecentCoverResolver::Cover> coverOf(MediaRef ref, std::optional<Duration> position);

    AppServices& services_;
    RecentCoverResolver covers_;
    Scope waitingForCovers_;
    Scope loading_;
};

}  // namespace vl
