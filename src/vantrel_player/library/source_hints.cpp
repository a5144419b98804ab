/*
 * Keeps the playlist addresses of media that were opened and checks them before they are used
 * again. remember() stores an address through the repository; freshSourceHint() reads it back,
 * asks the site for it and hands it out only if the answer begins like a playlist.
 */
#include "vantrel_player/library/source_hints.h"

#include "vl_async/waiting.h"
#include "vl_core/log.h"
#include "vl_core/text.h"
#include "vl_core/url.h"
#include "vl_http/http_client.h"
#include "vl_netsource/sources/online_source.h"
#include "vl_storage/media_ref_repository.h"

namespace vl {
namespace {

constexpr Duration kProbeLimit = 5s;

bool isOurOwnPlaylist(const QString& uri)
{
    return queryValueOf(uri, "vl") == "synth"
           || (isLoopbackUrl(uri) && pathOf(uri).startsWith("/h/"));
}

// Whether the answer begins like a playlist; nothing when there is no answer to judge.
Task<std::optional<bool>> probeManifestHead(QString uri, HttpHeaders headers)
{
    VlHttpClient client({.timeout = kProbeLimit});
    const HttpRequest request{.headers = headers};
    const auto stream = co_await client.open(uri, request);
    // A server may ignore the range and send the whole body with 200, which serves as well as 206.
    // Only the first chunk is read either way.
    if (!stream || ((*stream)->head().statusCode != 200 && (*stream)->head().statusCode != 206))
        co_return std::nullopt;
    const auto chunk = co_await withTimeout((*stream)->read(), kProbeLimit);
    if (!chunk || !*chunk)
        co_return std::nullopt;
    co_return QString::fromUtf8(**chunk).trimmed().startsWith("#EXTM3U");
}

Task<bool> manifestStillServed(MediaSourceHint hint)
{
    HttpHeaders headers{{"user-agent", userAgentOrDefault(hint.userAgent)}};
    if (const auto referer = nonBlank(hint.referer))
        headers.append({"referer", *referer});
    auto served =
        co_await probeManifestHead(hint.uri, withHeader(headers, "range", "bytes=0-2047"));
    // The second request, without a range, is for sites that gave no usable answer to the first.
    // An answer that is not a playlist, such as an error page sent with 200, is final.
    if (!served)
        served = co_await probeManifestHead(hint.uri, headers);
    co_return served.value_or(false);
}

}  // namespace

QString userAgentOrDefault(const std::optional<QString>& userAgent)
{
    return nonBlank(userAgent).value_or(
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/120.0.0.0 Safari/537.36");
}

// The filter sits here, so that a caller can hand over whatever address it resolved.
void SourceHints::remember(const QString& mediaId, const MediaSourceHint& hint)
{
    if (OnlineSource::classify(hint.uri).kind == OnlineSourceKind::Hls && isHttpUrl(hint.uri)
        && !isOurOwnPlaylist(hint.uri))
        refs_.saveSourceHint(mediaId, hint);
}

Task<std::optional<MediaSourceHint>> SourceHints::freshSourceHint(QString mediaId)
{
    const QString tag = "[vl/hint] " + mediaId;
    const auto stored = co_await refs_.sourceHintOf(mediaId);
    if (!stored || !*stored) {
        debugLog(tag + " 没有可用地址" + (stored ? "" : "（" + stored.error().message + "）"));
        co_return std::nullopt;
    }
    if (co_await manifestStillServed(**stored)) {
        debugLog(tag + " 命中 " + hostOf((*stored)->uri) + "，直连播放器");
        co_return *stored;
    }
    debugLog(tag + " 已失效，删掉回网页");
    co_await refs_.clearSourceHint(mediaId);
    co_return std::nullopt;
}

}  // namespace vl
