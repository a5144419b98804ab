#pragma once

#include "vl_async/scope.h"
#include "vl_async/worker.h"
#include "vl_media/strips/thumbnail_pack.h"
#include "vl_media/strips/thumbnail_strip_meta.h"

#include <list>
#include <set>

namespace vl {

// The strips on disk, a folder for each key, and the last four chunks that were read. File work is
// done on a thread of its own, in the order asked. What cannot be read is absent.
class ThumbnailStripStore {
public:
    explicit ThumbnailStripStore(QString root) : root_(std::move(root)) {}

    QString chunkFile(const QString& key, std::int64_t startSecond) const;

    // A chunk that exists is kept.
    Future<Result<>> saveChunk(const QString& key, ThumbnailPack pack);

    // From memory only.
    std::optional<ThumbnailPack> loadedChunk(const QString& key, int startSecond);

    // A damaged file is deleted, so that it is made again.
    Future<std::optional<ThumbnailPack>> loadChunk(const QString& key, int startSecond);

    // The start seconds of the chunk files.
    Future<std::set<int>> existingChunks(const QString& key);

    Future<std::optional<ThumbnailStripMeta>> readMeta(const QString& key);
    Future<Result<>> writeMeta(const QString& key, const ThumbnailStripMeta& meta);

    Future<> deleteStrip(const QString& key);

    // Above the quota, deletes the strips written longest ago until a tenth of it is free.
    Future<> enforceQuota(std::int64_t quotaBytes, QString keepKey);

private:
    using ChunkId = std::pair<QString, int>;

    QString folderOf(const QString& key) const { return root_ + '/' + key; }
    Task<std::optional<ThumbnailPack>> read(ChunkId id);
    Task<> sweep(std::int64_t quotaBytes, QString keepKey);
    void forget(const QString& key);

    QString root_;
    std::list<std::pair<ChunkId, ThumbnailPack>> loaded_;  // the least recently used first
    std::map<ChunkId, Future<std::optional<ThumbnailPack>>> reading_;
    Worker disk_;
    Scope scope_;
};

}  // namespace vl
