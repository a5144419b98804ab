/*
 * Answers requests for a picture in stages: tiles in memory, then an awaited tile look-up, then a
 * capture. A request moves from lookingUp_ to waiting_ to running_, and a newer one that takes its
 * slot answers it with nothing. The pump captures one request after another and puts each frame
 * into the cache, from which the answer is then read. The hidden player is opened only where the
 * frame source is not ready, and an idle timer closes it.
 */
#include "vl_media/frames/frame_preview.h"

#include "vl_async/waiting.h"
#include "vl_core/url.h"
#include "vl_media/frames/preview_encoder.h"

namespace vl {
namespace {

constexpr auto kIdleRelease = 45s;
constexpr auto kAfterPresentedFrame = 45ms;

// A remote frame is dear, so it stands for longer and may take longer.
Duration exactWindowOf(const QString& source)
{
    // A local frame captured at 10 s thus answers for 9.95 s to 10.05 s, a remote one for 8 s to
    // 12 s.
    return isHttpUrl(source) ? 2000ms : 50ms;
}

Duration captureCeilingOf(const QString& source)
{
    return isHttpUrl(source) ? 30s : 8s;
}

MediaFramePreview previewOf(const ThumbnailTile& tile)
{
    return {tile.time, tile.jpeg, tile.interval};
}

}  // namespace

MediaFramePreviewer::MediaFramePreviewer(ThumbnailStripService& strips, HeadersFor headersFor)
    : strips_(strips), headersFor_(std::move(headersFor)), frames_(strips)
{
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleRelease);
    idle_.callOnTimeout([this] {
        if (!pump_.isRunning())  // else its end starts the timer again
            release();
    });
}

MediaFramePreviewer::~MediaFramePreviewer()
{
    dispose();
}

Future<std::optional<MediaFramePreview>> MediaFramePreviewer::frameAt(QString source,
                                                                      Duration position)
{
    if (disposed_ || position < 0s)
        return readyFuture<std::optional<MediaFramePreview>>(std::nullopt);
    // A tile in memory answers at once and leaves the pending look-up and the captures alone.
    if (const auto tile = strips_.cachedTileAt(source, position))
        return readyFuture<std::optional<MediaFramePreview>>(previewOf(*tile));
    const Request request{.source = std::move(source), .position = position};
    // The older request is answered here, because its look-up is cancelled by the restart below
    // and would not get to its own answer.
    drop(lookingUp_);
    lookingUp_ = request;
    lookUp_.restart(lookUp(request));
    return request.answer.future();
}

std::optional<MediaFramePreview> MediaFramePreviewer::cached(const QString& source,
                                                             Duration position)
{
    if (const auto tile = strips_.cachedTileAt(source, position))
        return previewOf(*tile);
    return cache_.nearest(source, position);
}

std::optional<MediaFramePreview> MediaFramePreviewer::cachedEarlier(const QString& source,
                                                                    Duration position) const
{
    return cache_.earlier(source, position);
}

void MediaFramePreviewer::putFrame(const QString& source, MediaFramePreview frame)
{
    // An empty picture is turned away, as storing it would push out good frames nearby.
    if (!disposed_ && !frame.jpeg.isEmpty())
        cache_.store(source, std::move(frame));
}

void MediaFramePreviewer::warmup(QString source)
{
    if (!disposed_)
        warming_.restart(runWarmup(std::move(source)));
}

void MediaFramePreviewer::release()
{
    idle_.stop();
    opening_.cancel();
    session_.reset();
}

void MediaFramePreviewer::dispose()
{
    // Set first, so that no new request, frame or warm-up is accepted from here on. A second call,
    // such as the destructor's, finds the slots empty and does no harm.
    disposed_ = true;
    for (Scope* scope : {&lookUp_, &pump_, &warming_})
        scope->cancel();
    for (std::optional<Request>* request : {&lookingUp_, &waiting_, &running_})
        drop(*request);
    cache_.clear();
    release();
}

void MediaFramePreviewer::drop(std::optional<Request>& request)
{
    if (request)
        request->answer.resolve(std::nullopt);
    request.reset();
}

Task<> MediaFramePreviewer::lookUp(Request request)
{
    const auto tile = co_await strips_.tileAt(request.source, request.position);
    // From here the request belongs to this coroutine alone, so a newer frameAt cannot answer it
    // through the slot.
    lookingUp_.reset();
    // Memory is read again after the wait, since a capture may have stored a fitting frame
    // meanwhile.
    if (const auto known = tile ? previewOf(*tile) : cached(request.source, request.position)) {
        idle_.start();  // the hidden player stays open while its frames are being looked at
        request.answer.resolve(known);
    } else {
        enqueue(std::move(request));
    }
}

void MediaFramePreviewer::enqueue(Request request)
{
    // A running capture whose frame will answer this request too is left to finish.
    const bool served =
        running_ && running_->source == request.source
        && abs(running_->position - request.position) <= exactWindowOf(request.source);
    // Only the latest request waits. If the running local capture is at 10 s, one for 10.04 s
    // waits for its frame, while one for 10.2 s cancels it and starts the pump anew.
    drop(waiting_);
    waiting_ = std::move(request);
    if (!served) {
        drop(running_);
        pump_.restart(pump());
    }
}

Task<> MediaFramePreviewer::pump()
{
    // The loop ends with running_ empty, which is how enqueue knows that it must start a new pump.
    while ((running_ = std::exchange(waiting_, {}))) {
        const auto [source, position, answer] = *running_;
        // The frame captured for the last request may already serve this one.
        if (!cached(source, position)) {
            // Two levels of nothing: the outer one means that the time ran out, the inner one that
            // the capture ended without a picture.
            const auto jpeg =
                co_await withTimeout(capture(source, position), captureCeilingOf(source));
            if (!jpeg)
                release();  // the player may be stuck
            else if (*jpeg)
                putFrame(source, {position, **jpeg, exactWindowOf(source)});
        }
        // Read back from the cache, so a failed capture answers nothing unless a frame near enough
        // is there.
        answer.resolve(cached(source, position));
    }
    idle_.start();
}

Task<std::optional<QByteArray>> MediaFramePreviewer::capture(QString source, Duration position)
{
    if (co_await frames_.ready()) {
        // The result is final even when it is nothing. The hidden player is no second try for a
        // frame that could not be extracted.
        co_return co_await frames_.frameAt({.source = source,
                                            .at = position,
                                            .timeout = captureCeilingOf(source),
                                            .headers = headers()});
    }
    const auto session = co_await sessionFor(source);
    if (!session)
        co_return std::nullopt;
    const Result<QImage> frame = co_await (*session)->captureImage(
        position, {.awaitFrame = true, .postFrameSettle = kAfterPresentedFrame});
    co_return frame ? co_await encodePreview(*frame) : std::nullopt;
}

// The opening goes on when the capture that asked for it is superseded.
Task<Result<std::shared_ptr<MediaFrameSession>>> MediaFramePreviewer::sessionFor(QString source)
{
    // One player at a time: another source closes the last one. The future is kept rather than the
    // session, so a warm-up and a capture of the same source share one opening.
    if (!session_ || sessionSource_ != source) {
        release();
        sessionSource_ = source;
        session_ = opening_.start(MediaFrameSession::open(source));
    }
    const auto session = co_await *session_;
    // A cancelled opening leaves session_ alone, as it may by then hold the opening of another
    // source.
    if (!session && !session.error().is<CancelledFailure>())
        session_.reset();  // the next request tries again
    co_return session;
}

Task<> MediaFramePreviewer::runWarmup(QString source)
{
    frames_.warmup(source, headers());
    // The timer also closes a player that was warmed up but never asked for a frame.
    if (!co_await frames_.ready() && co_await sessionFor(source))
        idle_.start();
}

HttpHeaders MediaFramePreviewer::headers() const
{
    return headersFor_ ? headersFor_() : HttpHeaders();
}

}  // namespace vl
