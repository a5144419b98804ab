#pragma once

#include "vantrel_player/library/opened_media.h"
#include "vl_netsource/stream_proxy.h"

namespace vl {

class SqliteMediaRefRepository;

struct CachedMediaEntry {
    std::optional<MediaRef> ref;
    CachedMediaInfo info;

    QString name() const;
};

// The cache of streamed titles as the screens see it. A key is an online media id. A title whose
// sound is a file of its own has a companion entry, which never shows and goes with the title.
class MediaCache {
public:
    MediaCache(StreamProxy& proxy, SqliteMediaRefRepository& refs) : proxy_(proxy), refs_(refs) {}

    static QString companionAudioKey(const QString& key) { return key + "-audio"; }
    static bool isCompanionAudioKey(const QString& key) { return key.endsWith("-audio"); }

    // For the questions that need nothing of the above: usage, spans, clips, renditions.
    StreamProxy& proxy() const { return proxy_; }

    // The most recently used first.
    Task<std::vector<CachedMediaEntry>> cachedMedia();

    // These leave a title that is in use, and answer what was removed.
    Task<bool> removeCached(QString key);
    Task<int> clearCache();

    // The whole title as one file, if that is on disk now; the playable one has its sound.
    std::optional<QString> assembledPathOfRef(const QString& key) const;
    std::optional<QString> playableAssembledPathOfRef(const QString& key) const;
    std::optional<QString> assembledPathFor(const OpenedMedia& media) const;

    Task<bool> hasOfflineCopy(QString key);

private:
    StreamProxy& proxy_;
    SqliteMediaRefRepository& refs_;
};

// "1.5 MB", "12.3 GB"
QString formatCacheBytes(std::int64_t bytes);

}  // namespace vl
