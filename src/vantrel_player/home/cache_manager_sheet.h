#pragma once

#include "vantrel_player/library/media_cache.h"
#include "vl_design/navigation/dialog.h"

namespace vl {

class AppServices;
class Button;
class Label;
class Switch;

// "1.2 GB / 100 GB"; nothing without a cache.
std::optional<QString> cacheUsageLabel(const CacheUsage& usage);

// Shows the room that streamed titles take, frees it, and switches background caching.
class CacheManagerSheet : public Dialog {
public:
    explicit CacheManagerSheet(AppServices& services);

private:
    QWidget* entryRow(const CachedMediaEntry& entry);
    Task<> load();
    Task<> toggleAutoCache(bool on);
    Task<> remove(CachedMediaEntry entry);
    Task<> clearMedia();

    AppServices& services_;
    MediaCache& cache_;
    Switch* autoCache_;
    Label* usage_;
    Button* clear_;
    QBoxLayout* list_ = column(0);
    bool clearing_ = false;
    Scope scope_;
};

}  // namespace vl
