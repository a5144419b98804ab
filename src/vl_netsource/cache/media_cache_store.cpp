/*
 * Keeps one shared entry for each key in memory and moves records and data to and from the disk.
 * The file work runs as tasks of `disk_`, which get copies of what they need, while the maps and
 * counters are used outside them. A coroutine that has waited for the disk must therefore look at
 * the state again, and `removals_` tells it whether a title was removed meanwhile. A removed entry
 * may still have holders, so save() and write() turn it away.
 */
#include "vl_netsource/cache/media_cache_store.h"

#include "vl_netsource/cache/meta_json.h"
#include "vl_platform/files.h"

#include <QDir>

namespace vl {
namespace {

constexpr int kLongestFolderName = 120;

void deletePath(const QString& path)
{
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

CacheEntryPtr load(const QString& dir)
{
    auto entry = decodeMetaJson(readFile(dir + "/meta.json").value_or(QByteArray()));
    if (!entry)
        return nullptr;
    entry->dir = dir;
    for (const char* name : {"movie.mp4", "movie.ts"}) {
        const QFileInfo file(dir + '/' + name);
        // A plain file counts as assembled only at its full length. Without a known total the size
        // is compared with itself, so being there is enough. Once movie.mp4 is accepted, movie.ts
        // is not looked at.
        if (!entry->assembled && file.exists()
            && file.size() == entry->total.value_or(file.size())) {
            entry->assembled = true;  // the last run ended before it could say so
            entry->asmName = name;
        }
    }
    if (entry->assembled) {
        entry->assembledBytes = QFileInfo(entry->assembledFile()).size();
        deletePath(dir + "/parts");
        deletePath(dir + "/seg");
    }
    return std::make_shared<MediaCacheEntry>(std::move(*entry));
}

}  // namespace

Task<CacheEntryPtr> MediaCacheStore::open(QString key, std::optional<Duration> duration)
{
    co_await read(key);
    // read() has put a stored record into the map by now. This reference into the map holds
    // because nothing below waits or inserts another key.
    CacheEntryPtr& entry = entries_[key];
    if (!entry) {
        entry =
            std::make_shared<MediaCacheEntry>(MediaCacheEntry{.key = key, .dir = folderOf(key)});
        // These are found by name alone, and only the lost record knew what they hold.
        deleteFiles({entry->dir + "/aux", entry->dir + "/parts"});
    }
    entry->lastUsed = QDateTime::currentDateTime();
    if (duration)
        entry->duration = duration;
    co_return entry;
}

Task<CacheEntryPtr> MediaCacheStore::read(QString key)
{
    while (!entries_.contains(key)) {
        // If any title is removed during the read, the record may be of a folder that is being
        // deleted, so it is dropped and read again. If another caller has inserted the key
        // meanwhile, that entry stays, since two entries for one title would drift apart.
        const int removals = removals_;
        const CacheEntryPtr entry = co_await disk_.run([dir = folderOf(key)] { return load(dir); });
        if (!entry)
            break;
        entry->key = key;
        if (removals == removals_ && !entries_.contains(key))
            entries_.insert(key, entry);
    }
    co_return peek(key);
}

Task<std::vector<CacheEntryPtr>> MediaCacheStore::list()
{
    while (!loadedAll_) {
        const int removals = removals_;
        QSet<QString> inUse;  // loading tidies a folder, which must not happen under its writers
        for (const CacheEntryPtr& entry : std::as_const(entries_))
            inUse.insert(entry->dir);
        const auto stored = co_await disk_.run([root = root_, inUse] {
            std::vector<CacheEntryPtr> found;
            const auto folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
            for (const QString& name : QDir(root).entryList(folders)) {
                if (const QString dir = root + '/' + name; !inUse.contains(dir))
                    found.push_back(load(dir));
            }
            return found;
        });
        // The list may hold a title removed since, so all of it is read again; `loadedAll_` is set
        // only after a pass without removals.
        if (removals != removals_)
            continue;
        loadedAll_ = true;
        for (const CacheEntryPtr& entry : stored) {
            // A title opened while the folders were read already has an entry with holders, and it
            // must not be replaced.
            if (entry && !entry->key.isEmpty() && !entries_.contains(entry->key))
                entries_.insert(entry->key, entry);
        }
    }
    std::vector<CacheEntryPtr> all(entries_.begin(), entries_.end());
    std::ranges::sort(all, std::greater(), &MediaCacheEntry::lastUsed);
    co_return all;
}

Task<CacheUsage> MediaCacheStore::usage()
{
    CacheUsage used{.capacityBytes = capacity_};
    for (const CacheEntryPtr& entry : co_await list())
        used.usedBytes += entry->diskBytes();
    co_return used;
}

void MediaCacheStore::save(const CacheEntryPtr& entry)
{
    if (entry->removed)
        return;
    // The record of a title of a million segments takes a second or more to write, and each
    // downloaded segment asks for a save: saves that wait for their turn are one, of the newest
    // state, so that the segments' own writes are not held up behind a queue of them.
    std::erase_if(pendingSaves_, [](const auto& pending) { return pending.first.expired(); });
    std::shared_ptr<PendingSave>& pending = pendingSaves_[entry];
    if (!pending)
        pending = std::make_shared<PendingSave>();
    const std::scoped_lock locked(pending->lock);
    // A record still in place has a task on its way that will take it. Three saves before that
    // task runs thus make one write, of the third state.
    const bool waiting = pending->record.has_value();
    pending->record = *entry;
    if (waiting)
        return;
    // The task shares the pending save, so the record is written even if the entry has died and
    // the map has dropped it.
    disk_.run([pending] {
        std::optional<MediaCacheEntry> record;
        {
            // Taking the record out under the lock makes a later save start its own task. The lock
            // ends before the slow write, so save() does not wait for the disk.
            const std::scoped_lock taking(pending->lock);
            record.swap(pending->record);
        }
        QDir().mkpath(record->dir);
        (void)writeFileAtomically(record->metaFile(), encodeMetaJson(*record), {".tmp"});
    });
}

Future<> MediaCacheStore::remove(const QString& key)
{
    // Counted even when the title is not in memory, since a read() or list() may be loading it at
    // this moment.
    ++removals_;
    const CacheEntryPtr entry = entries_.take(key);
    if (entry)
        entry->removed = true;
    return deleteFiles({entry ? entry->dir : folderOf(key)});
}

CacheEntryPtr MediaCacheStore::reset(const CacheEntryPtr& entry)
{
    // When several holders reset the same old entry, only the first empties the title; the others
    // get the entry that has taken its place, with what was stored since.
    if (entry->removed && entries_.contains(entry->key))
        return peek(entry->key);
    MediaCacheEntry fresh{
        .key = entry->key, .dir = entry->dir, .duration = entry->duration, .pinned = entry->pinned};
    // This must come before the new entry is put under the key, or the new one would be taken out
    // and marked as removed.
    remove(fresh.key);
    return entries_[fresh.key] = std::make_shared<MediaCacheEntry>(fresh);
}

Future<bool> MediaCacheStore::write(const CacheEntryPtr& entry, QString path, QByteArrayList pieces)
{
    // Creating the path below would bring back the folder of a removed title.
    if (entry->removed)
        return readyFuture<bool>(false);
    return disk_.run([path, pieces] {
        QDir().mkpath(QFileInfo(path).path());
        AtomicFile file(path, {".tmp"});
        for (const QByteArray& piece : pieces)
            file.write(piece);
        return file.commit().has_value();
    });
}

Future<> MediaCacheStore::deleteFiles(QStringList filesAndFolders)
{
    return disk_.run([filesAndFolders] { std::ranges::for_each(filesAndFolders, deletePath); });
}

Task<> MediaCacheStore::enforceCapacity(std::function<bool(const QString&)> isBusy)
{
    // With a capacity of 100 and titles of 40, 50 and 30 from the oldest on, the first is removed
    // and the loop leaves the other 80. Pinned and busy titles are passed over, so the total may
    // stay above the capacity.
    std::int64_t used = (co_await usage()).usedBytes;
    auto oldestFirst = co_await list();
    std::ranges::reverse(oldestFirst);
    for (const CacheEntryPtr& entry : oldestFirst) {
        if (used > capacity_ && !entry->pinned && !isBusy(entry->key)) {
            used -= entry->diskBytes();
            remove(entry->key);
        }
    }
}

QString MediaCacheStore::folderOf(const QString& key) const
{
    // An empty name would make the path that of the root, and removing such a title would delete
    // all the others.
    QString name = key.isEmpty() ? "_" : key.left(kLongestFolderName);
    for (QChar& unit : name) {
        // Only ASCII letters, digits and hyphens stay, so a key cannot lead out of the root:
        // "../a.b" becomes "___a_b".
        if (unit.unicode() > 'z' || !(unit.isLetterOrNumber() || unit == '-'))
            unit = '_';
    }
    return root_ + '/' + name;
}

}  // namespace vl
