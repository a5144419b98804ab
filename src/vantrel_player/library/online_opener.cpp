/*
 * Opens online media: it picks what the player will read, records the medium and attaches the
 * subtitle used with it before. open() looks for an offline copy first; failing that, it resolves
 * the address to a stream and lets the proxy serve it where it can. reopen() may visit the page
 * again, then hands over to open(). The id made from the request's address ties together the
 * cache, the hints, the record and the subtitles, so the address must stay the one that was
 * opened, not the resolved stream.
 */
#include "vantrel_player/library/online_opener.h"

#include "vantrel_player/library/ids.h"
#include "vantrel_player/library/media_name.h"
#include "vantrel_player/library/track_store.h"
#include "vl_async/waiting.h"
#include "vl_core/text.h"
#include "vl_core/url.h"
#include "vl_netsource/media_downloader.h"
#include "vl_storage/media_ref_repository.h"

namespace vl {
namespace {

// These limits keep the checks of an offline copy from holding up its opening for long: 8 seconds
// for the audio, then up to 15 for the local ad cut and 15 for the sweep, 38 in all.
constexpr Duration kAudioCheckLimit = 8s;
constexpr Duration kAdCutLimit = 15s;

bool isTorrentStream(const QString& uri)
{
    return isLoopbackUrl(uri) && pathOf(uri).startsWith("/t/");
}

HttpHeaders sourceHeaders(const OnlineRequest& request)
{
    HttpHeaders headers{{"user-agent", userAgentOrDefault(request.userAgent)}};
    // Only the origin of the referer is sent, without its path. A referer that gives no origin
    // falls back to the source page, and without either the header is left out.
    auto origin = originOf(request.referer.value_or(QString()).trimmed());
    if (!origin)
        origin = originOf(request.sourcePage.value_or(QString()));
    if (origin)
        headers.append({"Referer", *origin});
    return headers;
}

// A page's title replaces only a stored name that says nothing.
QString nameOnReopening(const MediaRef& ref, const std::optional<QString>& pageTitle)
{
    // Needs a ref with a path, which reopen() checks before it calls this.
    const QString& address = *ref.lastKnownPath;
    const QString cleaned = cleanMediaName(pageTitle.value_or(QString()), address);
    return !cleaned.isEmpty() && isPlaceholderMediaName(ref.displayName, address) ? cleaned
                                                                                  : ref.displayName;
}

}  // namespace

Task<Result<OpenedMedia>> OnlineOpener::open(OnlineRequest request)
{
    const QString id = onlineMediaId(request.address);
    if (const auto copy = co_await offlineCopyOf(id, request.address)) {
        // The player reads a file from here on, so no referer is needed. Audio named by the caller
        // wins over the companion file in the cache.
        request.referer.reset();
        if (!request.externalAudioUri)
            request.externalAudioUri =
                needs_.cache.assembledPathOfRef(MediaCache::companionAudioKey(id));
        co_return co_await record(request, *copy);
    }

    // A copy without its sound still needs the stream.
    if (request.playableUri.value_or(request.address) == request.address
        && co_await needs_.cache.proxy().isAssembledVideoOnly(id)) {
        // The hint is asked for only when the caller brought no stream of its own, and the
        // caller's referer and user agent still win over those in the hint.
        if (const auto hint = co_await needs_.hints.freshSourceHint(id)) {
            request.playableUri = hint->uri;
            request.referer = request.referer ? request.referer : hint->referer;
            request.userAgent = request.userAgent ? request.userAgent : hint->userAgent;
        }
    }
    const auto playable = co_await resolvePlayable(request);
    if (!playable)
        co_return Err(playable.error());

    OpenedMedia media = co_await record(request, withSourceHeaders(*playable, request));
    // What is remembered is the resolved address, not the proxy's, which withSourceHeaders() may
    // have put in its place. Media with separate audio are left out.
    if (!request.externalAudioUri)
        needs_.hints.remember(id, {*playable, request.referer, request.userAgent, currentTime()});
    co_return media;
}

Task<Result<OpenedMedia>> OnlineOpener::reopen(MediaRef ref)
{
    if (!nonBlank(ref.lastKnownPath))
        co_return Err(ParseFailure("这条记录没有可用的地址"));
    OnlineRequest request{.displayName = ref.displayName, .address = *ref.lastKnownPath};
    // With an offline copy the page is not visited here, and the stored name goes to open()
    // unchanged.
    if (!co_await needs_.cache.hasOfflineCopy(ref.id)) {
        const auto found = co_await resolveRecentOnlineUri(request.address);
        if (!found)
            co_return Err(found.error());
        request.displayName = nameOnReopening(ref, found->pageTitle);
        request.playableUri = found->mediaUri;
        request.sourcePage = found->pageUri;
        request.referer = found->referer;
    }
    co_return co_await open(request);
}

Task<std::optional<QString>> OnlineOpener::offlineCopyOf(QString id, QString address)
{
    MediaCache& cache = needs_.cache;
    // The audio check runs first, so that the questions below are asked after it. Its own result
    // is not looked at, and a timeout simply leads on to them.
    if (co_await cache.proxy().needsAudioCheck(id))
        co_await withTimeout(verifyAssembledAudio(id, address), kAudioCheckLimit);
    if (!co_await cache.hasOfflineCopy(id) || !cache.playableAssembledPathOfRef(id))
        co_return std::nullopt;
    if (cache.proxy().needsAdSweep(id))
        co_await stripAdsInAssembled(id, address);
    // The path is asked for anew because the ad cut may have run since the test above.
    co_return cache.playableAssembledPathOfRef(id);
}

Task<> OnlineOpener::stripAdsInAssembled(QString id, QString address)
{
    const auto cut =
        co_await waitAtMost(needs_.cache.proxy().stripLocalAssembledAds(id), kAdCutLimit);
    // No answer in time and a cut of nothing both count as 0 and lead to the sweep, which has to
    // resolve the playlist first.
    if (cut.value_or(0) == 0)
        co_await withTimeout(sweepAds(id, address), kAdCutLimit);
}

Task<> OnlineOpener::sweepAds(QString id, QString address)
{
    if (const auto playlist = co_await playlistOf(address))
        co_await needs_.cache.proxy().stripAssembledAds(id, playlist->uri, playlist->headers);
}

Task<> OnlineOpener::verifyAssembledAudio(QString id, QString address)
{
    if (const auto playlist = co_await playlistOf(address))
        co_await needs_.cache.proxy().verifyAssembledAudio(id, playlist->uri, playlist->headers);
}

Task<std::optional<OnlineOpener::Playlist>> OnlineOpener::playlistOf(QString address)
{
    const auto found = co_await resolveRecentOnlineUri(address);
    // The audio check and the ad sweep work from an HLS playlist, so a failed lookup or another
    // kind of stream ends them without an error.
    if (!found || OnlineSource::classify(found->mediaUri).kind != OnlineSourceKind::Hls)
        co_return std::nullopt;
    co_return Playlist{found->mediaUri, sourceHeaders({.sourcePage = found->pageUri})};
}

Task<Result<ResolvedOnlineMedia>> OnlineOpener::resolveRecentOnlineUri(QString address)
{
    const OnlineSource source = OnlineSource::classify(address);
    // An address that cannot be inspected, or that turns out to be no web page, stands for itself:
    // it is returned as the medium, without page or referer.
    if (!WebPageVideoFinder::canInspect(source))
        co_return ResolvedOnlineMedia{.mediaUri = address};
    const WebPageVideoFinder finder(needs_.http);
    const auto page = co_await finder.inspect(source);
    if (!page)
        co_return Err(page.error());
    if (page->outcome == WebPageVideoOutcome::NotWebPage)
        co_return ResolvedOnlineMedia{.mediaUri = address};
    if (page->outcome != WebPageVideoOutcome::Found)
        co_return Err(ParseFailure(
            "这条记录指向的是分享网页，里面已找不到视频地址。请回首页重新粘贴原链接。"));
    if (looksDrmProtected(page->media.first()))
        co_return Err(ParseFailure("这条流受 DRM 保护，播放器没有解密授权，播不了。"));
    co_return ResolvedOnlineMedia{page->media.first(), page->pageUri, originOf(page->pageUri),
                                  page->pageTitle};
}

Task<Result<QString>> OnlineOpener::resolvePlayable(OnlineRequest request)
{
    // An address that differs from the opened one has been resolved already, by the caller, by
    // reopen() or from a hint, and must not go through a resolver again.
    if (request.playableUri && request.playableUri != request.address)
        co_return *request.playableUri;
    switch (OnlineSource::classify(request.address).kind) {
    case OnlineSourceKind::Magnet:
    case OnlineSourceKind::TorrentFile:
        co_return co_await needs_.resolvers.torrent(request.address);
    case OnlineSourceKind::NetdriveFile:
        co_return co_await needs_.resolvers.netDrive(request.address);
    default:
        co_return request.address;
    }
}

QString OnlineOpener::withSourceHeaders(const QString& playable, const OnlineRequest& request) const
{
    const OnlineSourceKind kind = OnlineSource::classify(playable).kind;
    if (request.playableIsCached || !isHttpUrl(playable) || queryValueOf(playable, "vl") == "synth"
        || isTorrentStream(playable) || kind == OnlineSourceKind::Dash)
        return playable;

    StreamProxy& proxy = needs_.cache.proxy();
    const HttpHeaders headers = sourceHeaders(request);
    // The cache key comes from the address that was opened, because the stream's own address may
    // differ at the next visit. If this gives nothing, a stream from a page that is not HLS is
    // still proxied for its headers, and the rest play directly.
    auto served = proxy.serveCached(playable, onlineMediaId(request.address), headers);
    if (!served && kind != OnlineSourceKind::Hls && request.sourcePage)
        served = proxy.serveWithHeaders(playable, headers);
    return served.value_or(playable);
}

Task<OpenedMedia> OnlineOpener::record(OnlineRequest request, QString playerAddress)
{
    const QString id = onlineMediaId(request.address);
    // Read before the upsert below replaces the record, since the old name and duration are
    // carried over. A failed read and an unknown id both give an empty MediaRef.
    const MediaRef known =
        (co_await needs_.refs.findById(id)).value_or(std::nullopt).value_or(MediaRef());
    OpenedMedia media{.ref = {.id = id,
                              .displayName = preferredDisplayName(
                                  request.displayName, known.displayName, request.address),
                              .lastKnownPath = request.address,
                              .duration = known.duration,
                              .openedAt = currentTime()},
                      .playableUri = playerAddress,
                      .externalAudioUri = request.externalAudioUri,
                      .referer = request.referer,
                      .cacheKey = id};
    needs_.refs.upsert(media.ref);

    if (auto remembered = co_await needs_.tracks.rememberedSubtitle(id))
        co_return std::move(media).with(std::move(remembered), "已使用上次选择的字幕");
    auto stored = co_await needs_.tracks.lastUsedSubtitle(id);
    if (!stored)
        co_return std::move(media).with(
            std::nullopt, "在线视频没有同名字幕可自动发现，可以在播放页手动加载字幕文件");
    // Read before stored is moved from, as the order in which the arguments below are evaluated is
    // not fixed.
    const bool downloaded = stored->track.kind == SubtitleTrackKind::Online;
    co_return std::move(media).with(std::move(stored), downloaded ? "已使用上次下载的在线字幕"
                                                                  : "已使用上次加载的字幕");
}

}  // namespace vl
