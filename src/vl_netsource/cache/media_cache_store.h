#pragma once

#include "vl_async/worker.h"
#include "vl_netsource/cache/cache_entry.h"

#include <QHash>

#include <map>
#include <mutex>

namespace vl {

// The cache's records, one folder for each title. Callers share the entries, change them and then
// `save` them. Its disk work runs in order on one thread, and a failure of it is ignored.
class MediaCacheStore {
public:
    MediaCacheStore(QString root, std::int64_t capacity)
        : root_(std::move(root)), capacity_(capacity)
    {}

    // Marks the title as used. A missing or damaged record starts afresh.
    Task<CacheEntryPtr> open(QString key, std::optional<Duration> duration = {});

    // Null without a record; `peek` knows only those already in memory.
    Task<CacheEntryPtr> read(QString key);
    CacheEntryPtr peek(const QString& key) const { return entries_.value(key); }

    // The most recently used first.
    Task<std::vector<CacheEntryPtr>> list();
    Task<CacheUsage> usage();

    void save(const CacheEntryPtr& entry);
    Future<> remove(const QString& key);

    // Drops what is cached of a title whose data is stale, and answers its fresh entry.
    CacheEntryPtr reset(const CacheEntryPtr& entry);

    // Writes a file of the title, unless that has been removed.
    Future<bool> write(const CacheEntryPtr& entry, QString path, QByteArrayList pieces);
    Future<> deleteFiles(QStringList filesAndFolders);

    // Removes the oldest titles, but no pinned or busy one, until the rest fits.
    Task<> enforceCapacity(std::function<bool(const QString& key)> isBusy);

private:
    // The newest state of an entry whose save waits for its turn on the disk.
    struct PendingSave {
        std::mutex lock;
        std::optional<MediaCacheEntry> record;
    };

    QString folderOf(const QString& key) const;

    QString root_;
    std::int64_t capacity_;
    QHash<QString, CacheEntryPtr> entries_;
    bool loadedAll_ = false;
    int removals_ = 0;  // a record read before a removal may be that of the removed title
    // By the entry object: a fresh entry of a title is saved after the old one's folder goes.
    std::map<std::weak_ptr<MediaCacheEntry>, std::shared_ptr<PendingSave>, std::owner_less<>>
        pendingSaves_;
    Worker disk_;
};

}  // namespace vl
