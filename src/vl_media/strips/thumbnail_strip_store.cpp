/*
 * Keeps strips in folders named by key, each with a JSON description and a file per chunk, and the
 * most recently used packs in memory. Reads, writes and single deletions go through `disk_`, while
 * the quota sweep runs on a separate worker. Jobs capture their paths and data by value, so they
 * touch no member of the store; the lists in memory are updated outside them. A chunk enters
 * memory through `loadChunk` only, not when it is saved.
 */
#include "vl_media/strips/thumbnail_strip_store.h"

#include "vl_platform/files.h"

namespace vl {
namespace {

constexpr std::size_t kLoadedChunks = 4;
constexpr auto kMetaName = "/meta.json";

Result<> writeInFolder(const QString& path, const QByteArray& bytes)
{
    // The folder may be absent, for a new strip or after `deleteStrip`.
    QDir().mkpath(QFileInfo(path).path());
    return writeFileAtomically(path, bytes, {.temporarySuffix = ".tmp", .durable = true});
}

std::optional<ThumbnailPack> readChunk(const QString& path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    std::optional<ThumbnailPack> pack = ThumbnailPack::decode(*bytes);
    // A damaged file has to go, since `saveChunk` would take it for a finished chunk and never
    // replace it.
    if (!pack)
        QFile::remove(path);
    return pack;
}

std::set<int> listChunks(const QString& folder)
{
    // The anchors keep out other names, such as those with a temporary suffix, and nine digits
    // always fit an int. "c_120.vlts" gives 120.
    static const QRegularExpression chunkName(R"(\Ac_(\d{1,9})\.vlts\z)");
    std::set<int> starts;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::NoSymLinks)) {
        if (const auto match = chunkName.match(name); match.hasMatch())
            starts.insert(match.captured(1).toInt());
    }
    return starts;
}

// Answers the keys of the strips that it deleted.
QStringList deleteOldestStrips(const QDir& root, std::int64_t quotaBytes, const QString& keepKey)
{
    struct Strip {
        QString key;
        std::int64_t bytes = 0;
        std::int64_t newestMs = 0;
    };
    std::vector<Strip> strips;
    std::int64_t total = 0;
    for (const QString& key :
         root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        Strip& strip = strips.emplace_back(key);
        for (const QFileInfo& file :
             QDir(root.filePath(key)).entryInfoList(QDir::Files | QDir::NoSymLinks)) {
            strip.bytes += file.size();
            // A strip is as old as its newest file; an empty folder keeps 0 and sorts first.
            strip.newestMs =
                std::max<std::int64_t>(strip.newestMs, file.lastModified().toMSecsSinceEpoch());
        }
        total += strip.bytes;
    }
    if (total <= quotaBytes)
        return {};

    std::ranges::sort(strips, {}, &Strip::newestMs);
    // Sweeping goes down to nine tenths, which leaves room before the next one. With a quota of
    // 1000 and strips of 300, 400 and 350 bytes, oldest first, the total of 1050 falls to 750
    // after one deletion and passes the target of 900.
    const std::int64_t target = quotaBytes / 10 * 9;
    QStringList deleted;
    for (const Strip& strip : strips) {
        // The order of the conditions matters: the last one deletes. A strip that cannot be
        // removed entirely still counts in full and is not reported.
        if (total > target && strip.key != keepKey
            && QDir(root.filePath(strip.key)).removeRecursively()) {
            total -= strip.bytes;
            deleted.append(strip.key);
        }
    }
    return deleted;
}

}  // namespace

QString ThumbnailStripStore::chunkFile(const QString& key, std::int64_t startSecond) const
{
    return folderOf(key) + QString("/c_%1.vlts").arg(startSecond);
}

Future<Result<>> ThumbnailStripStore::saveChunk(const QString& key, ThumbnailPack pack)
{
    return disk_.run([path = chunkFile(key, pack.startSecond), pack] {
        // An existing chunk counts as saved and is not encoded again.
        return QFile::exists(path) ? Ok() : writeInFolder(path, pack.encode());
    });
}

std::optional<ThumbnailPack> ThumbnailStripStore::loadedChunk(const QString& key, int startSecond)
{
    const auto found = std::ranges::find(loaded_, ChunkId(key, startSecond),
                                         [](const auto& entry) { return entry.first; });
    if (found == loaded_.end())
        return std::nullopt;
    // Moving the entry to the back keeps the list in order of use, so the front is the one to
    // drop. Splicing copies nothing and leaves `found` valid.
    loaded_.splice(loaded_.end(), loaded_, found);
    return found->second;
}

Future<std::optional<ThumbnailPack>> ThumbnailStripStore::loadChunk(const QString& key,
                                                                    int startSecond)
{
    if (const auto pack = loadedChunk(key, startSecond))
        return readyFuture<std::optional<ThumbnailPack>>(pack);
    const ChunkId id(key, startSecond);
    // Callers that ask for a chunk while it is being read share one read and its result.
    if (!reading_.contains(id))
        reading_.emplace(id, scope_.start(read(id)));
    return reading_.at(id);
}

Task<std::optional<ThumbnailPack>> ThumbnailStripStore::read(ChunkId id)
{
    const auto pack =
        co_await disk_.run([path = chunkFile(id.first, id.second)] { return readChunk(path); });
    // Erased after a failed read too, so that a later call tries the disk again instead of getting
    // the old answer.
    reading_.erase(id);
    if (pack)
        loaded_.emplace_back(id, *pack);
    // Each read adds at most one pack, so dropping one is enough to return to the limit.
    if (loaded_.size() > kLoadedChunks)
        loaded_.pop_front();
    co_return pack;
}

Future<std::set<int>> ThumbnailStripStore::existingChunks(const QString& key)
{
    return disk_.run([folder = folderOf(key)] { return listChunks(folder); });
}

Future<std::optional<ThumbnailStripMeta>> ThumbnailStripStore::readMeta(const QString& key)
{
    return disk_.run([path = folderOf(key) + kMetaName] {
        // A file that cannot be read is handled as an empty one, so the caller sees no error.
        return ThumbnailStripMeta::tryParse(parseJson(readFile(path).value_or(QByteArray())));
    });
}

Future<Result<>> ThumbnailStripStore::writeMeta(const QString& key, const ThumbnailStripMeta& meta)
{
    return disk_.run([path = folderOf(key) + kMetaName, meta] {
        return writeInFolder(path, toJsonBytes(meta.toJson()));
    });
}

Future<> ThumbnailStripStore::deleteStrip(const QString& key)
{
    // The packs in memory go at once, before the folder does, so lookups stop finding the strip
    // without waiting for the disk.
    forget(key);
    return disk_.run([folder = folderOf(key)] { QDir(folder).removeRecursively(); });
}

Future<> ThumbnailStripStore::enforceQuota(std::int64_t quotaBytes, QString keepKey)
{
    return scope_.start(sweep(quotaBytes, std::move(keepKey)));
}

Task<> ThumbnailStripStore::sweep(std::int64_t quotaBytes, QString keepKey)
{
    // Beside the store's own thread, whose reads must not wait for it.
    const QStringList deleted = co_await runOnWorker(
        [=, root = root_] { return deleteOldestStrips(root, quotaBytes, keepKey); });
    // The worker touches files only; packs of the deleted strips leave memory here, once it has
    // answered.
    for (const QString& key : deleted)
        forget(key);
}

void ThumbnailStripStore::forget(const QString& key)
{
    loaded_.remove_if([&](const auto& entry) { return entry.first.first == key; });
}

}  // namespace vl
