/*
 * Loads a page in a muted view that is never shown, and waits for a media address or the timeout,
 * whichever comes first. The callbacks of the view and the waiting coroutine meet in one promise.
 */
#include "vantrel_player/web/web_media_capture.h"

#include "vantrel_player/web/web_views.h"
#include "vl_async/waiting.h"
#include "vl_core/url.h"
#include "vl_netsource/finder/finder_play_request.h"

namespace vl {

Future<Result<QString>> WebMediaCapture::capture(const QString& pageUri)
{
    running_.cancel();
    return running_.start(watch(pageUri));
}

Task<Result<QString>> WebMediaCapture::watch(QString pageUri)
{
    const Promise<QString> found;
    const auto view = views_.create({
        .onRequest =
            [found](const QString& url, bool byMediaElement) {
                // A request by a media element counts whatever its address looks like; others must
                // look like a manifest.
                if (isHttpUrl(url) && (byMediaElement || PageObservation::isManifest(url)))
                    found.resolve(url);
            },
        .onMessage =
            [found](const QString& report) {
                if (const auto source = PageObservation::sourceIn(report))
                    found.resolve(*source);
            },
    });
    if (!view)
        co_return Err(view.error());
    (*view)->setMuted(true);
    (*view)->load(pageUri);
    // The view is a local of this coroutine, so it goes on loading during the wait and is
    // destroyed on return.
    const auto address = co_await waitAtMost(found.future(), timeout_);
    if (!address)
        co_return Err(NetworkFailure("网页里没有出现视频"));
    co_return *address;
}

}  // namespace vl
