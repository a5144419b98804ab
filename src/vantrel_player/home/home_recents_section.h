#pragma once

#include "vantrel_player/home/home_recents.h"
#include "vl_design/controls/buttons.h"

namespace vl {

// The progress and the host of a recent entry, as far as it has them.
QString recentDetailLine(const MediaRef& ref, std::optional<Duration> position);

// The list of recent media. It shows a spinner until it is given its first entries.
class HomeRecentsSection : public QWidget {
public:
    using OpenAction = std::function<void(const MediaRef&)>;

    HomeRecentsSection(OpenAction onOpen, Action onOpenCacheManager);

    void setEntries(const std::vector<HomeRecentEntry>& entries, const CacheUsage& usage);

private:
    class Row;

    OpenAction onOpen_;
    Button* cacheUsage_;
    QBoxLayout* list_;
    std::map<QString, Row*> rows_;  // by media id: a row keeps its cover while a new one loads
};

}  // namespace vl
