/*
 * Hands out loopback addresses for remote titles and answers the player's requests to them. A
 * title is either relayed, by a token in `relayed_`, or registered with the CachedMediaProxy, and
 * the first part of the request's path tells handle() which. The other methods ask or change the
 * cache by title key: those that wait run as tasks in `scope_`, the rest peek at what the store
 * can give at once. After close() there is no cache, so the public methods test `cache_` and fall
 * back to an empty answer, a relay or an error.
 */
#include "vl_netsource/stream_proxy.h"

#include "vl_core/url.h"
#include "vl_netsource/cache/cached_clips.h"
#include "vl_netsource/proxy/cached_media_proxy.h"
#include "vl_netsource/proxy/subtitle_rendition.h"
#include "vl_netsource/sources/online_source.h"

namespace vl {
namespace {

constexpr int kRelayTokenLength = 24;

// The first address that a synthesized playlist names. The page that named its addresses could
// lead only where they are, and so may they; its Referer is no such proof, for the page chooses it.
QString firstAddressIn(const QString& playlist)
{
    for (const QString& line : playlist.split('\n')) {
        // Lines that begin with "#" are a playlist's tags and comments; the first other line is an
        // address. A playlist without one gives an empty string.
        if (const QString address = line.trimmed(); !address.isEmpty() && !address.startsWith('#'))
            return address;
    }
    return {};
}

}  // namespace

StreamProxy::StreamProxy(const QString& cacheDirectory, std::int64_t capacity)
    : cache_(std::make_unique<CachedMediaProxy>(cacheDirectory, capacity)),
      server_([this](HttpExchange* exchange) { return handle(exchange); })
{}

StreamProxy::~StreamProxy() = default;

Result<QString> StreamProxy::start()
{
    return server_.listen().map([this] { return server_.baseUri(); });
}

void StreamProxy::close()
{
    // Tasks in `scope_` use `cache_` after their awaits without testing it again, so they are
    // cancelled and the server is closed before it goes.
    scope_.cancel();
    server_.close();
    relayed_.clear();
    cache_.reset();
}

Result<QString> StreamProxy::serveWithHeaders(const QString& uri, const HttpHeaders& headers)
{
    // Each call makes a new token, even for an address that is already relayed, so two callers
    // with different headers do not disturb each other.
    return start().map([&](const QString& base) {
        const QString token = randomToken(kRelayTokenLength);
        relayed_[token] = {uri, headers};
        return base + "/s/" + token;
    });
}

Result<QString> StreamProxy::serveCached(const QString& uri, const QString& key,
                                         const HttpHeaders& headers,
                                         std::optional<Duration> duration)
{
    const OnlineSourceKind kind = OnlineSource::classify(uri).kind;
    // DASH is relayed and not cached, as is everything once the cache is gone.
    if (!cache_ || kind == OnlineSourceKind::Dash)
        return serveWithHeaders(uri, headers);
    return serveTarget(
        {.key = key, .uri = uri, .upstream = {&client_, headers, uri}, .duration = duration},
        kind == OnlineSourceKind::Hls ? "/h/%1/m.m3u8" : "/f/%1");
}

Result<QString> StreamProxy::serveSynthesizedHls(const QString& key,
                                                 std::optional<Duration> duration,
                                                 const HttpHeaders& headers,
                                                 const QString& playlist)
{
    if (!cache_)
        return Err(NetworkFailure("没有配置缓存目录，合成清单无处落脚"));
    // This address only identifies the title; the playlist itself travels in `synthesizedMaster`,
    // and the upstream's origin is the first address in it.
    const QString uri = "http://127.0.0.1/synthesized/" + percentEncode(key) + ".m3u8";
    return serveTarget({.key = key,
                        .uri = uri,
                        .upstream = {&client_, headers, firstAddressIn(playlist)},
                        .duration = duration,
                        .synthesizedMaster = playlist},
                       "/h/%1/m.m3u8?vl=synth");
}

Result<QString> StreamProxy::serveTarget(CachedMediaTarget target, const QString& pathPattern)
{
    // Registers the target only once the server listens, so a failed start leaves no registration
    // behind. The pattern's %1 becomes what registerTarget() returns.
    return start().map([&](const QString& base) {
        return base + pathPattern.arg(cache_->registerTarget(std::move(target)));
    });
}

Task<> StreamProxy::handle(HttpExchange* exchange)
{
    const QStringList path = exchange->request().pathSegments();
    // value(0) gives an empty string for an empty path, where path[0] would be out of range.
    // Without a cache these paths fall through to the 404 below.
    if (cache_ && (path.value(0) == "f" || path.value(0) == "h"))
        co_return co_await cache_->handle(exchange, path);
    if (path.size() != 2 || path[0] != "s" || !relayed_.contains(path[1]))
        co_return respondNotFound(*exchange);
    // A copy, not a reference: the relay suspends, and meanwhile serveWithHeaders() may add to
    // `relayed_` or close() may clear it.
    const auto [uri, headers] = relayed_[path[1]];
    co_await Upstream{&client_, headers, uri}.relay(exchange, uri);
}

void StreamProxy::setPrefetchEnabled(bool enabled)
{
    if (cache_)
        cache_->fills().setPrefetchEnabled(enabled);
}

template <class Answer>
auto StreamProxy::query(QString key, Answer answer)
{
    using Value = typename std::invoke_result_t<Answer, CacheEntryPtr>::Value;
    // Runs `answer` on the entry of `key`. Without a cache or an entry the result is Value():
    // false, an empty optional or an empty list, so callers cannot tell a missing title from a
    // negative answer. The task's own pointer keeps the entry alive until the answer is done.
    return scope_.start([this, key, answer]() -> Task<Value> {
        const CacheEntryPtr entry = cache_ ? co_await cache_->store().read(key) : nullptr;
        if (!entry)
            co_return Value();
        co_return co_await answer(entry);
    });
}

CacheEntryPtr StreamProxy::peek(const QString& key) const
{
    return cache_ ? cache_->store().peek(key) : nullptr;
}

Future<std::vector<CachedMediaInfo>> StreamProxy::cachedMedia()
{
    return scope_.start([this]() -> Task<std::vector<CachedMediaInfo>> {
        std::vector<CachedMediaInfo> infos;
        if (cache_)
            std::ranges::transform(co_await cache_->store().list(), std::back_inserter(infos),
                                   &MediaCacheEntry::info);
        co_return infos;
    });
}

Future<std::optional<CachedMediaInfo>> StreamProxy::cacheInfoOf(QString key)
{
    return query(key, [](CacheEntryPtr entry) {
        // The type is spelled out because query() takes its Value from it, and here a missing
        // entry must give an empty optional.
        return readyFuture<std::optional<CachedMediaInfo>>(entry->info());
    });
}

Future<CacheUsage> StreamProxy::cacheUsage()
{
    return cache_ ? scope_.start(cache_->store().usage()) : readyFuture<CacheUsage>(CacheUsage());
}

Future<int> StreamProxy::clearCache()
{
    return scope_.start([this]() -> Task<int> {
        int removed = 0;
        // Adds 1 for each title removed and 0 for a busy one, which stays. With three titles of
        // which one is playing, the result is 2. Whether a title is busy is asked just before its
        // own removal, not once for all.
        for (const CachedMediaInfo& info : co_await cachedMedia())
            removed += co_await removeCached(info.key);
        co_return removed;
    });
}

Future<bool> StreamProxy::removeCached(QString key)
{
    return scope_.start([this, key]() -> Task<bool> {
        // Leaves a title in use alone, unlike dropCached(), which removes it regardless.
        if (!cache_ || cache_->isBusy(key))
            co_return false;
        co_await dropCached(key);
        co_return true;
    });
}

Future<> StreamProxy::dropCached(const QString& key)
{
    if (!cache_)
        return readyFuture();
    // The title's running work is aborted before its entry is removed, not after.
    cache_->abort(key);
    return cache_->store().remove(key);
}

std::vector<CacheSpan> StreamProxy::spansOf(const QString& key,
                                            std::optional<Duration> duration) const
{
    const CacheEntryPtr entry = peek(key);
    return entry ? entry->spans(duration) : std::vector<CacheSpan>();
}

std::optional<QString> StreamProxy::assembledPath(const QString& key) const
{
    const CacheEntryPtr entry = peek(key);
    return entry && entry->assembled ? std::optional(entry->assembledFile()) : std::nullopt;
}

std::optional<QString> StreamProxy::playableAssembledPath(const QString& key) const
{
    const CacheEntryPtr entry = peek(key);
    // A file known to hold only the video is withheld, since playing it alone would be silent;
    // assembledPath() still gives it.
    return entry && !entry->asmVideoOnly ? assembledPath(key) : std::nullopt;
}

bool StreamProxy::needsAdSweep(const QString& key) const
{
    const CacheEntryPtr entry = peek(key);
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    return entry && vl::needsAdSweep(*entry);
}

Future<bool> StreamProxy::isAssembledVideoOnly(QString key)
{
    return query(key, [](CacheEntryPtr entry) {
        return readyFuture<bool>(entry->assembled && entry->asmVideoOnly);
    });
}

Future<bool> StreamProxy::needsAudioCheck(QString key)
{
    return query(key, [](CacheEntryPtr entry) {
        return readyFuture<bool>(entry->assembled && !entry->asmAudioChecked);
    });
}

Future<> StreamProxy::verifyAssembledAudio(QString key, QString uri, HttpHeaders headers)
{
    return query(key, [=, this](CacheEntryPtr entry) -> Task<> {
        // A title is checked once; later calls return before any request is made.
        if (!entry->assembled || entry->asmAudioChecked)
            co_return;
        const auto master = co_await Upstream{&client_, headers, uri}.fetchText(uri);
        // The entry may have lost its assembled file while the playlist was fetched, so that is
        // asked again. A failed fetch leaves the flag unset, and needsAudioCheck() goes on asking
        // for another try.
        if (!master || !entry->assembled)
            co_return;
        // The verdict and the mark that it was reached are set with no await between them, then
        // saved together.
        entry->asmVideoOnly = declaresSeparateAudio(master->text);
        entry->asmAudioChecked = true;
        cache_->store().save(entry);
    });
}

Future<Result<int>> StreamProxy::stripAssembledAds(const QString& key, const QString& uri,
                                                   const HttpHeaders& headers)
{
    // Without a cache there is nothing to cut, which counts as 0 and not as a failure.
    return cache_ ? cache_->stripAssembledAds(key, uri, {&client_, headers, uri})
                  : readyFuture<Result<int>>(0);
}

Future<int> StreamProxy::stripLocalAssembledAds(const QString& key)
{
    return cache_ ? cache_->stripLocalAssembledAds(key) : readyFuture<int>(0);
}

std::vector<HlsVariantInfo> StreamProxy::qualitiesOf(const QString& key) const
{
    // Qualities and subtitles belong to a registered target, not to the cache entry, so a title
    // that is cached but not registered gives an empty list.
    const CachedMediaTarget* target = cache_ ? cache_->targetOf(key) : nullptr;
    return target ? target->variants : std::vector<HlsVariantInfo>();
}

std::vector<HlsSubtitleInfo> StreamProxy::subtitlesOf(const QString& key) const
{
    const CachedMediaTarget* target = cache_ ? cache_->targetOf(key) : nullptr;
    return target ? target->subtitles : std::vector<HlsSubtitleInfo>();
}

Future<Result<QString>> StreamProxy::subtitleTextOf(QString key, int index)
{
    return scope_.start([this, key, index]() -> Task<Result<QString>> {
        if (!cache_)
            co_return Err(NetworkFailure("没有配置缓存目录，取不到字幕"));
        // targetOf() may give null here; fetchSubtitleRendition() turns that into an error of its
        // own.
        const auto text =
            co_await fetchSubtitleRendition(cache_->store(), cache_->targetOf(key), index);
        // Puts a general message in front for the learner and keeps the specific one as the
        // detail.
        if (!text)
            co_return Err(NetworkFailure("下载片源字幕失败", text.error().message));
        co_return text;
    });
}

Future<std::optional<CachedClip>> StreamProxy::cachedClipFor(QString key, Duration start,
                                                             Duration end)
{
    return query(key, [=](CacheEntryPtr entry) {
        // The worker gets a copy of the entry, because the entry itself may change on this side
        // while the clip is being made. The stop token lets a clip that is no longer wanted end
        // early.
        return runOnWorker([=, record = *entry](std::stop_token stop) {
            return makeCachedClip(record, {start, end}, stop);
        });
    });
}

Future<std::vector<CoverFrameCandidate>>
StreamProxy::coverFrameCandidates(QString key, std::optional<Duration> at)
{
    return query(key, [at](CacheEntryPtr entry) {
        // Works on a copy for the same reason; an absent `at` is passed on as it is.
        return runOnWorker([at, record = *entry] { return findCoverFrames(record, at); });
    });
}

}  // namespace vl
