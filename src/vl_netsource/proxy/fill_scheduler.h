#pragma once

#include "vl_netsource/proxy/cache_fetcher.h"

namespace vl {

// Completes played titles in the background, two at a time. A playing title is read a little ahead
// and goes first; an idle one is filled outwards from where the player was.
class FillScheduler {
public:
    FillScheduler(MediaCacheStore& store, CacheFetcher& fetcher) : store_(store), fetcher_(fetcher)
    {}

    // When off, a title is filled only while it plays.
    void setPrefetchEnabled(bool enabled) { prefetchEnabled_ = enabled; }

    void ensureFill(CachedMediaTarget* target);

    // Whether the title is filling or waits for its turn.
    bool holds(const QString& key) const { return filling_.contains(key) || queue_.contains(key); }

private:
    bool isPlaying(const QString& key) const { return targets_[key]->download->isPlaying(); }
    bool askIdleFillsToYield();
    Task<> fill(QString key);
    Task<> workLoop(QString key);
    CacheFetcher::TransferPtr startNextJob(CachedMediaTarget* target, const CacheEntryPtr& entry);

    MediaCacheStore& store_;
    CacheFetcher& fetcher_;
    bool prefetchEnabled_ = true;
    QHash<QString, CachedMediaTarget*> targets_;
    QStringList filling_;
    QStringList queue_;
    Scope scope_;
};

}  // namespace vl
