#pragma once

#include "vl_core/entities/media_ref.h"
#include "vl_netsource/stream_proxy.h"

namespace vl {

class SqliteLocalStorage;

// A row of the cache list.
struct CachedMediaEntry {
    std::optional<MediaRef> ref;
    CachedMediaInfo info;

    QString name() const
    {
        return ref && !ref->displayName.isEmpty() ? ref->displayName : "未知影片";
    }
};

// The cache of remote streams as screens see it, by online media id. The companion entry that
// holds a stream's separate audio is never listed, and goes with its main entry.
class StreamCache {
public:
    StreamCache(SqliteLocalStorage& storage, StreamProxy& proxy) : storage_(storage), proxy_(proxy)
    {}

    static QString companionAudioKey(const QString& key) { return key + "-audio"; }
    static bool isCompanionAudioKey(const QString& key) { return key.endsWith("-audio"); }

    Future<std::vector<CachedMediaEntry>> cachedMedia() { return scope_.start(listEntries()); }
    Future<CacheUsage> cacheUsage() { return proxy_.cacheUsage(); }
    auto cacheInfoOf(const QString& key) { return proxy_.cacheInfoOf(key); }

    // Entries that are in use stay.
    Future<bool> removeCached(const QString& key) { return scope_.start(removeWithCompanion(key)); }
    Future<int> clearCache() { return proxy_.clearCache(); }

    auto cachedSpansOf(const QString& key, Duration duration) const
    {
        return proxy_.spansOf(key, duration);
    }
    auto cachedClipForRef(const QString& key, Duration start, Duration end)
    {
        return proxy_.cachedClipFor(key, start, end);
    }
    auto coverFrameCandidatesOfRef(const QString& key, std::optional<Duration> at)
    {
        return proxy_.coverFrameCandidates(key, at);
    }
    auto hlsSubtitlesOf(const QString& key) const { return proxy_.subtitlesOf(key); }
    auto hlsQualitiesOf(const QString& key) const { return proxy_.qualitiesOf(key); }

    // The whole title's file, if it is on disk now; a playable one has its audio.
    std::optional<QString> assembledPathOfRef(const QString& key) const;
    std::optional<QString> playableAssembledPathOfRef(const QString& key) const;

private:
    Task<std::vector<CachedMediaEntry>> listEntries();
    Task<bool> removeWithCompanion(QString key);

    SqliteLocalStorage& storage_;
    StreamProxy& proxy_;
    Scope scope_;
};

}  // namespace vl
