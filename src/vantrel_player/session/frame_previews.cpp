/*
 * Answers preview requests from a previewer's cache or the running engine, filing pictures under
 * the address that analysisUri() gives, and lends one shared strip service to one session at a
 * time. A pointer in file scope records the instance that holds the strips. takeStrips() claims
 * them, onState() feeds them only while the claim stands, and the destructor gives them back on
 * the same condition.
 */
#include "vantrel_player/session/frame_previews.h"

#include "vantrel_player/library/media_library.h"
#include "vantrel_player/session/playback/seek_display.h"
#include "vl_media/frames/preview_encoder.h"
#include "vl_media/strips/thumbnail_strip_service.h"
#include "vl_platform/capabilities.h"

namespace vl {
namespace {

// Whose video the strips are making. A session that ends under or after another leaves them alone.
const FramePreviews* stripHolder = nullptr;

}  // namespace

FramePreviews::FramePreviews(SessionCore& core, const SeekDisplay& seeks,
                             const MediaLibrary& library, ThumbnailStripService& strips)
    : core_(core),
      seeks_(seeks),
      library_(library),
      strips_(strips),
      previewer_(strips, [referer = core.media().referer] { return refererHeaders(referer); })
{}

FramePreviews::~FramePreviews()
{
    // Another session may have claimed the strips since. Releasing them then would take them from
    // a video still in use.
    if (stripHolder == this) {
        stripHolder = nullptr;
        strips_.release();
    }
}

bool FramePreviews::previewsAvailable()
{
    return LocalCapabilityResolver::levelOf(VlFeature::HoverFramePreview)
           == VlCapabilityLevel::Full;
}

QString FramePreviews::analysisUri() const
{
    return library_.analysisPath(core_.media());
}

std::optional<MediaFramePreview> FramePreviews::previewCached(Duration position)
{
    return previewer_.cached(analysisUri(), position);
}

std::optional<MediaFramePreview> FramePreviews::previewEarlierFrame(Duration position) const
{
    return previewer_.cachedEarlier(analysisUri(), position);
}

Future<std::optional<MediaFramePreview>> FramePreviews::previewFrameAt(Duration position)
{
    // A position below zero gets a ready, empty answer, and the previewer is not asked.
    if (position < 0s || !previewsAvailable())
        return readyFuture<std::optional<MediaFramePreview>>(std::nullopt);
    return previewer_.frameAt(analysisUri(), position);
}

Future<std::optional<MediaFramePreview>> FramePreviews::previewCurrentFrame()
{
    return scope_.start(captureCurrentFrame());
}

void FramePreviews::warmPreview(Duration position)
{
    if (!previewsAvailable())
        return;
    strips_.tileAt(analysisUri(), position);
    previewer_.warmup(analysisUri());
}

void FramePreviews::takeStrips()
{
    // Without a known duration the present holder keeps the strips, so a call made too early has
    // to be repeated.
    if (!previewsAvailable() || core_.state().duration <= 0s)
        return;
    // Overwrites an earlier holder, whose onState() and destructor then pass the service by.
    stripHolder = this;
    strips_.open(core_.state().duration, core_.state().position, analysisUri());
}

void FramePreviews::onState()
{
    if (stripHolder != this)
        return;
    strips_.movePlayhead(core_.state().position);
    strips_.setPlaybackActive(core_.state().playing);
}

Task<std::optional<MediaFramePreview>> FramePreviews::captureCurrentFrame()
{
    // Read before the screenshot is awaited: playback may run on meanwhile, and the picture would
    // be filed under too late a time.
    const Duration position = seeks_.displayPosition();
    const auto frame = co_await core_.engine().screenshot();
    const auto jpeg = frame ? co_await shrinkPreviewJpeg(*frame) : std::nullopt;
    if (!jpeg)
        co_return std::nullopt;
    const MediaFramePreview preview{position, *jpeg,
                                    core_.media().isOnlineSource() ? Duration(2s) : Duration(50ms)};
    previewer_.putFrame(analysisUri(), preview);
    co_return preview;
}

}  // namespace vl
