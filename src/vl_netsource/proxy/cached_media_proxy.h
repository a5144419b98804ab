#pragma once

#include "vl_netsource/ads/ad_cutter.h"
#include "vl_netsource/proxy/file_responder.h"
#include "vl_netsource/proxy/playlist_service.h"
#include "vl_netsource/proxy/segment_responder.h"

namespace vl {

// `length` letters and digits that nobody can guess.
QString randomToken(int length);

// The caching side of the StreamProxy: it keeps the registered titles and routes their requests.
class CachedMediaProxy {
public:
    CachedMediaProxy(const QString& directory, std::int64_t capacity);
    ~CachedMediaProxy();

    // Answers the registration's token.
    QString registerTarget(CachedMediaTarget target);

    // The latest registration of a key, or null.
    CachedMediaTarget* targetOf(const QString& key) const { return targetsByKey_.value(key); }

    // `path` is "f" or "h", a token, and what is asked for.
    Task<> handle(HttpExchange* exchange, QStringList path);

    // Filling, waiting to fill, being rewritten, or being played.
    bool isBusy(const QString& key) const;

    // Cuts off the title's responses and downloads.
    void abort(const QString& key);

    Future<int> stripLocalAssembledAds(const QString& key);
    Future<Result<int>> stripAssembledAds(const QString& key, const QString& uri,
                                          Upstream upstream);

    MediaCacheStore& store() { return store_; }
    FillScheduler& fills() { return fills_; }

private:
    Task<> route(HttpExchange* exchange, CachedMediaTarget* target, QStringList path);

    std::map<QString, TitleDownload> downloads_;
    std::map<QString, CachedMediaTarget> targetsByToken_;
    QHash<QString, CachedMediaTarget*> targetsByKey_;
    MediaCacheStore store_;
    Assembler assembler_{store_};
    AdCutter adCutter_{store_, assembler_};
    CacheFetcher fetcher_{store_, assembler_, [this](const QString& key) { return isBusy(key); }};
    FillScheduler fills_{store_, fetcher_};
    FileResponder files_{store_, fetcher_, assembler_, fills_};
    SegmentResponder segments_{store_, fetcher_, assembler_, fills_};
    PlaylistService playlists_{store_, assembler_, fills_};
};

}  // namespace vl
