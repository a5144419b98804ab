#include "vantrel_player/session/engine_releases.h"

#include "vantrel_player/library/cover_cache.h"
#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_media/frames/preview_encoder.h"

namespace vl {

void EngineReleases::release(std::unique_ptr<PlaybackEngine> engine, const QString& mediaId,
                             Duration position)
{
    engine->pause();
    releases_.run(runRelease(std::move(engine), mediaId, position));
}

Task<> EngineReleases::settled(Duration limit)
{
    co_await waitAtMost(releases_.drained(), limit);
}

Task<> EngineReleases::runRelease(std::unique_ptr<PlaybackEngine> engine, QString mediaId,
                                  Duration position)
{
    constexpr Duration kCoverLimit = 10s;
    if (position > 1s)
        co_await withTimeout(captureExitCover(engine.get(), mediaId, position), kCoverLimit);
    co_await engine->dispose();
}

Task<> EngineReleases::captureExitCover(PlaybackEngine* engine, QString mediaId, Duration position)
{
    // Just after a seek the engine may not hold the picture that it landed on: that comes a moment
    // later, and on a busy machine many moments. A medium without pictures has none to wait for.
    constexpr Duration kAgainAfter = 100ms;
    auto frame = co_await engine->screenshot();
    while (!frame && !engine->snapshot().videoTracks.empty()) {
        co_await sleep(kAgainAfter);
        frame = co_await engine->screenshot();
    }
    if (!frame)
        co_return;
    co_await runOnWorker([=, folder = coversFolder_] {
        if (const auto cover = shrinkPreviewJpegSync(*frame))
            saveRecentCoverFrame(folder, mediaId, *cover, position);
    });
}

}  // namespace vl
