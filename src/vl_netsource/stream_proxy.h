#pragma once

#include "vl_async/scope.h"
#include "vl_http/http_client.h"
#include "vl_http/loopback_server.h"
#include "vl_netsource/cache/cache_types.h"
#include "vl_netsource/hls/hls_playlist.h"
#include "vl_netsource/hls/hls_subtitles.h"

namespace vl {

class CachedMediaProxy;
struct CachedMediaTarget;
struct MediaCacheEntry;

// The loopback server through which the player reads every remote stream, and the cache that it
// fills on the way. After `close` nothing is cached, and every query answers its empty result.
// A title given by an outside address never makes it fetch from this machine (`mayLeadTo`),
// whatever its playlists name or its servers redirect to.
class StreamProxy {
public:
    static constexpr std::int64_t kDefaultCapacity = 100 * kGiB;

    explicit StreamProxy(const QString& cacheDirectory, std::int64_t capacity = kDefaultCapacity);
    ~StreamProxy();

    // Answers "http://127.0.0.1:<port>". Serving starts the server by itself.
    Result<QString> start();
    void close();

    // A loopback address that relays `uri`, uncached, with `headers`.
    Result<QString> serveWithHeaders(const QString& uri, const HttpHeaders& headers);

    // The same through the cache, under `key`. DASH is only relayed.
    Result<QString> serveCached(const QString& uri, const QString& key,
                                const HttpHeaders& headers = {},
                                std::optional<Duration> duration = {});

    // An HLS address, marked "vl=synth", whose top playlist is `playlist`. It leads to this
    // machine only where the first address in `playlist` is there.
    Result<QString> serveSynthesizedHls(const QString& key, std::optional<Duration> duration,
                                        const HttpHeaders& headers, const QString& playlist);

    // Whether played titles are completed in the background.
    void setPrefetchEnabled(bool enabled);

    Future<std::vector<CachedMediaInfo>> cachedMedia();  // the most recently used first
    Future<std::optional<CachedMediaInfo>> cacheInfoOf(QString key);
    Future<CacheUsage> cacheUsage();

    // These two leave a title that is in use. They answer what was removed.
    Future<int> clearCache();
    Future<bool> removeCached(QString key);

    // Cuts off the title's responses and removes it all the same: for a switch to another source.
    Future<> dropCached(const QString& key);

    // These know only the titles that have been served or asked about.
    std::vector<CacheSpan> spansOf(const QString& key, std::optional<Duration> duration) const;
    std::optional<QString> assembledPath(const QString& key) const;
    std::optional<QString> playableAssembledPath(const QString& key) const;  // one with its audio
    bool needsAdSweep(const QString& key) const;

    Future<bool> isAssembledVideoOnly(QString key);
    Future<bool> needsAudioCheck(QString key);
    Future<> verifyAssembledAudio(QString key, QString uri, HttpHeaders headers);

    // Cut advertisements out of the assembled file, with and without the network, and say how many.
    Future<Result<int>> stripAssembledAds(const QString& key, const QString& uri,
                                          const HttpHeaders& headers);
    Future<int> stripLocalAssembledAds(const QString& key);

    // Empty until the player has asked for the title's top playlist.
    std::vector<HlsVariantInfo> qualitiesOf(const QString& key) const;
    std::vector<HlsSubtitleInfo> subtitlesOf(const QString& key) const;
    Future<Result<QString>> subtitleTextOf(QString key, int index);  // WebVTT

    Future<std::optional<CachedClip>> cachedClipFor(QString key, Duration start, Duration end);
    Future<std::vector<CoverFrameCandidate>> coverFrameCandidates(QString key,
                                                                  std::optional<Duration> at);

private:
    Task<> handle(HttpExchange* exchange);
    Result<QString> serveTarget(CachedMediaTarget target, const QString& pathPattern);
    std::shared_ptr<MediaCacheEntry> peek(const QString& key) const;

    // What `answer` makes of the title's entry; its empty value when there is none.
    template <class Answer>
    auto query(QString key, Answer answer);

    VlHttpClient client_{{.timeout = 20s}};
    QHash<QString, std::pair<QString, HttpHeaders>> relayed_;  // by token
    std::unique_ptr<CachedMediaProxy> cache_;
    LoopbackServer server_;
    Scope scope_;
};

}  // namespace vl
