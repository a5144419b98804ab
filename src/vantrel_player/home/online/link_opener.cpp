/*
 * Turns a pasted link, a finder result, another line of a title or a takeover plan into one
 * OnlineRequest and hands that to MediaLibrary::openOnline. openDirect first picks a source and
 * goes on in openLink, which shares resolveForPlay with openFinderLine. A takeover plan goes
 * through PlanServer instead, which has the library's proxy serve playlists or streams where the
 * plan needs it. In each route the medium is recorded under the context's recordUri, however the
 * address that is played was found. A failure on the way is returned before openOnline is reached.
 */
#include "vantrel_player/home/online/link_opener.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/ids.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/library/media_name.h"
#include "vl_core/log.h"
#include "vl_core/text.h"
#include "vl_core/url.h"
#include "vl_platform/capabilities.h"

namespace vl {
namespace {

// The kinds that resolveForPlay plays without inspecting them, provided that a referer came along.
bool isStream(OnlineSourceKind kind)
{
    return kind == OnlineSourceKind::Hls || kind == OnlineSourceKind::Dash
           || kind == OnlineSourceKind::DirectMedia;
}

// Registers a plan with the proxy and completes the request that opens it.
struct PlanServer {
    StreamProxy& proxy;
    HttpHeaders headers;
    OnlineRequest request;
    // Comes from the recorded address, not from the one played. It has to stay below `request`,
    // because members are initialised in the order of their declaration.
    QString key = onlineMediaId(request.address);

    // std::visit chooses the overload by the plan's type. This one and the next have nothing to
    // play, so their text becomes the failure that the caller gets.
    Result<OnlineRequest> operator()(const TakeoverWait& wait) const
    {
        return Err(ParseFailure(wait.message));
    }

    Result<OnlineRequest> operator()(const NoTakeover& refusal) const
    {
        return Err(ParseFailure(refusal.reason));
    }

    // The layout and the length yield the segments, these yield a playlist, and the proxy serves
    // that under an address of its own.
    Result<OnlineRequest> operator()(const RangedTakeover& plan) const
    {
        return synthesized(buildSynthesizedHls(plan.layout.plan(plan.length)), plan.length);
    }

    // Picture and sound are separate addresses here. Each is registered with the proxy, the sound
    // under a key derived from the picture's.
    Result<OnlineRequest> operator()(const DashTakeover& plan) const
    {
        const auto video = proxy.serveCached(plan.pair.video, key, headers, plan.length);
        const auto audio = proxy.serveCached(plan.pair.audio, MediaCache::companionAudioKey(key),
                                             headers, plan.length);
        // Half a pair is no use, so one failure fails the whole. If both fail, the picture's error
        // is the one reported.
        if (!video || !audio)
            return Err(video ? audio.error() : video.error());
        OnlineRequest served = request;
        served.playableUri = *video;
        served.playableIsCached = true;
        served.externalAudioUri = *audio;
        return served;
    }

    // Two or more qualities become one master playlist. With a single quality, or when the master
    // cannot be built or served, the plan's own manifest is played.
    Result<OnlineRequest> operator()(const HlsTakeover& plan) const
    {
        if (plan.qualities.size() >= 2) {
            const auto master = buildQualityMasterHls(plan.qualities).and_then([&](auto text) {
                return synthesized(text, plan.length);
            });
            debugLog(master ? QString("[vl/takeover] 多档 master：%1 档").arg(plan.qualities.size())
                            : "[vl/takeover] 多档清单摊不出来：" + master.error().message);
            if (master)
                return master;
        }
        // This address does not pass through the proxy, which would otherwise be given the
        // headers, so the request itself has to carry the user agent.
        OnlineRequest single = request;
        single.playableUri = plan.manifest;
        single.userAgent = headerValue(headers, "User-Agent");
        return single;
    }

    // Builds a new request instead of copying the old one: the referer is left out, and the
    // headers go to the proxy.
    Result<OnlineRequest> synthesized(const QString& playlist, Duration length) const
    {
        return proxy.serveSynthesizedHls(key, length, headers, playlist).map([&](auto uri) {
            return OnlineRequest{
                .displayName = request.displayName, .address = request.address, .playableUri = uri};
        });
    }
};

}  // namespace

Task<Result<OpenedMedia>> LinkOpener::openLink(OnlineSource source, LinkContext context)
{
    const auto found = co_await resolveForPlay(source, context.referer);
    if (!found)
        co_return Err(found.error());
    // The first name that is not blank wins: the context's, then the page's title, then the
    // source's own. With a blank context name and a page titled "A", the medium is called "A".
    const OnlineRequest request{
        .displayName =
            nonBlank(context.displayName).value_or(found->pageTitle.value_or(source.displayName())),
        .address = context.recordUri,
        .playableUri = found->mediaUri,
        .referer = found->referer ? found->referer : context.referer,
        .sourcePage = found->pageUri};
    co_return co_await services_.mediaLibrary->openOnline(request);
}

// The picked source may be the page itself rather than a medium. openLink copes with both, since
// it inspects pages.
Task<Result<OpenedMedia>> LinkOpener::openDirect(FinderPlayRequest request, LinkContext context)
{
    const auto source = co_await pickFinderSource(request);
    if (!source)
        co_return Err(ParseFailure("这一集没有可播的地址，回网页换一条线路试试"));
    co_return co_await openLink(*source, context);
}

Task<Result<OpenedMedia>> LinkOpener::openFinderLine(FinderLine line, LinkContext context)
{
    MediaLibrary& library = *services_.mediaLibrary;
    // The new line is recorded under the same recordUri and so has the same id. Without this, what
    // the proxy cached of the former line would still be there under that id.
    co_await library.cache().proxy().dropCached(onlineMediaId(context.recordUri));
    const auto origin = originOf(line.pageUri.value_or(QString()));
    OnlineRequest request{.displayName = context.displayName,
                          .address = context.recordUri,
                          .playableUri = line.mediaUri,
                          .referer = origin ? origin : context.referer,
                          .sourcePage = line.pageUri};
    // A line with a medium of its own is opened as it stands. One that has only a page is resolved
    // first, and the referer found there replaces the page's origin.
    if (!line.mediaUri) {
        if (!line.pageUri)
            co_return Err(ParseFailure("这条线路没有可播的地址"));
        const auto found =
            co_await resolveForPlay(OnlineSource::classify(*line.pageUri), request.referer);
        if (!found)
            co_return Err(found.error());
        request.playableUri = found->mediaUri;
        request.referer = found->referer ? found->referer : request.referer;
    }
    co_return co_await library.openOnline(request);
}

Task<Result<OpenedMedia>> LinkOpener::openTakenOver(TakeoverPlan plan, HttpHeaders headers,
                                                    LinkContext context)
{
    MediaLibrary& library = *services_.mediaLibrary;
    // `key` is left out of the initialiser, so its default derives it from the address given here.
    const PlanServer server{library.cache().proxy(),
                            headers,
                            {.displayName = context.displayName,
                             .address = context.recordUri,
                             .referer = context.referer}};
    const auto request = std::visit(server, plan);
    if (!request)
        co_return Err(request.error());
    co_return co_await library.openOnline(*request);
}

// Goes from the cheapest way to the dearest: the address as it is, then what inspecting the page
// yields, then a capture from the running page.
Task<Result<ResolvedOnlineMedia>> LinkOpener::resolveForPlay(OnlineSource source,
                                                             std::optional<QString> referer)
{
    // The cache is asked only about sources that could be inspected, by the id of the link itself.
    // An offline copy spares the inspection.
    if (!WebPageVideoFinder::canInspect(source)
        || co_await services_.mediaLibrary->cache().hasOfflineCopy(onlineMediaId(source.text)))
        co_return ResolvedOnlineMedia{.mediaUri = source.text};
    if (nonBlank(referer) && isStream(source.kind))
        co_return ResolvedOnlineMedia{.mediaUri = source.text, .referer = referer};

    const WebPageVideoFinder finder(services_.webClient);
    const auto page = co_await finder.inspect(source);
    if (!page)
        co_return Err(page.error());
    if (page->outcome == WebPageVideoOutcome::NotWebPage)
        co_return ResolvedOnlineMedia{.mediaUri = source.text};
    // The first medium is taken and the rest are ignored. The values are positional and must
    // follow the order of the struct's fields.
    if (page->outcome == WebPageVideoOutcome::Found)
        co_return ResolvedOnlineMedia{page->media.first(), page->pageUri, originOf(source.text),
                                      page->pageTitle};
    // A capture fills in only the address and the referer, so the title from the inspection is
    // added here.
    auto captured = co_await captureFromWebPage(source);
    if (captured)
        captured->pageTitle = page->pageTitle;
    co_return captured;
}

Task<Result<ResolvedOnlineMedia>> LinkOpener::captureFromWebPage(OnlineSource source)
{
    std::optional<QString> uri;
    // Where capturing is unsupported, `uri` stays empty and ends in the same failure as a capture
    // that found nothing.
    if (LocalCapabilityResolver::levelOf(VlFeature::WebMediaCapture)
        != VlCapabilityLevel::Unsupported)
        uri = valueOrNull(co_await capture_.capture(source.text));
    if (!uri)
        co_return Err(ParseFailure("这个地址暂时找不到能播的视频，换个链接试试。"));
    // Judged by the address alone, so that a protected stream ends in a clear message instead of
    // being opened.
    if (looksDrmProtected(*uri))
        co_return Err(
            ParseFailure("这条流受 DRM 保护，播放器没有解密授权，播不了。换一个未加密的来源。"));
    co_return ResolvedOnlineMedia{.mediaUri = *uri, .referer = originOf(source.text)};
}

Task<std::optional<OnlineSource>> LinkOpener::pickFinderSource(FinderPlayRequest request)
{
    std::optional<QString> media = request.mediaUrl;
    // Manifests take precedence over mediaUrl. If none of them can be picked, mediaUrl is not
    // tried again.
    if (!request.manifests.isEmpty()) {
        SiteTakeover site(services_.webClient, request.referer, request.ua);
        const auto longest = co_await site.pickLongestManifest(request.manifests, request.duration);
        media = longest ? std::optional(longest->uri) : std::nullopt;
    }
    const OnlineSource source = OnlineSource::classify(media.value_or(QString()));
    bool usable = source.isPlayable();
    // For a direct medium the probe overrules isPlayable: a server that answers successfully but
    // with a web page does not count.
    if (source.kind == OnlineSourceKind::DirectMedia) {
        const auto probe = co_await services_.mediaProber.probe(source);
        usable = probe && probe->isSuccess() && !probe->isWebPage();
    }
    if (usable)
        co_return source;
    // The page is the last resort. Without one there is no source, and openDirect reports that.
    co_return request.pageUrl ? std::optional(OnlineSource::classify(*request.pageUrl))
                              : std::nullopt;
}

// The preview mark is added only to a name that is not empty, so it never stands alone: "A"
// becomes "A · 试看", while an empty name stays empty.
QString takenOverTitle(const FinderPlayRequest& request)
{
    const QString page = request.pageUrl.value_or(QString());
    const QString name = preferredDisplayName(request.title, {}, page);
    return request.preview && !name.isEmpty() ? name + " · 试看" : name;
}

}  // namespace vl
