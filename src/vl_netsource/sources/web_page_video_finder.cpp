/*
 * Decides whether an address is a medium or a page, and lists the media that a page names.
 * inspect() probes first and downloads the body only when the probe reports HTML, so a large video
 * is never fetched as a page. The body is then decoded and scanned on a worker.
 */
#include "vl_netsource/sources/web_page_video_finder.h"

#include "vl_async/worker.h"
#include "vl_http/http_client.h"
#include "vl_netsource/sources/web_page_media_extractor.h"
#include "vl_platform/charset_decoding.h"

namespace vl {
namespace {

constexpr std::int64_t kMaxPageBytes = 2 * kMiB;

bool mayBePage(OnlineSourceKind kind)
{
    return kind == OnlineSourceKind::WebPage || kind == OnlineSourceKind::Unknown;
}

// Chinese sites still serve GB18030, which the subtitle reader knows how to tell.
QString decodePage(const QByteArray& bytes)
{
    const auto decoded = SubtitleTextReader::decode(bytes);
    // A verdict of Latin-1 is not accepted; such bytes are read as UTF-8 instead.
    return decoded && decoded->encoding != "Latin-1" ? decoded->text : QString::fromUtf8(bytes);
}

}  // namespace

bool WebPageVideoFinder::canInspect(const OnlineSource& source)
{
    using enum OnlineSourceKind;
    // Media kinds are admitted too, since what looks like a video's address may answer with a
    // page.
    return mayBePage(source.kind) || source.kind == DirectMedia || source.kind == Hls
           || source.kind == Dash;
}

Task<Result<WebPageVideoDiscovery>> WebPageVideoFinder::inspect(OnlineSource source) const
{
    using enum WebPageVideoOutcome;
    const auto probe = co_await RemoteMediaProber(client_).probe(source);
    if (!probe)
        co_return Err(probe.error());
    if (probe->status >= 400) {
        // A site that turns a plain client away may still show its page to a browser.
        if (mayBePage(source.kind) && probe->status != 404 && probe->status != 410)
            co_return WebPageVideoDiscovery{.outcome = PageUnreachable};
        // `problem` is set here, as the prober gives one for every status from 400 up.
        co_return Err(NetworkFailure(*probe->problem));
    }
    if (!probe->isWebPage())
        co_return WebPageVideoDiscovery{.outcome = NotWebPage};

    const auto page = co_await client_.getBytes(probe->finalUri, kMaxPageBytes);
    if (!page)
        co_return WebPageVideoDiscovery{.outcome = PageUnreachable};
    const WebPageMedia found = co_await runOnWorker([page, uri = probe->finalUri] {
        return WebPageMediaExtractor::scan(decodePage(*page), uri);
    });
    co_return WebPageVideoDiscovery{found.addresses.isEmpty() ? NoMedia : Found, found.addresses,
                                    probe->finalUri, found.title};
}

}  // namespace vl
