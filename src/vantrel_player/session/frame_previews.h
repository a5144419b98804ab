#pragma once

#include "vantrel_player/session/session_core.h"
#include "vl_media/frames/frame_preview.h"

namespace vl {

class MediaLibrary;
class SeekDisplay;

// Small pictures of the medium for the seek bar and for cards. Nothing here fails: where there is
// no picture, the answer is nothing.
class FramePreviews {
public:
    FramePreviews(SessionCore& core, const SeekDisplay& seeks, const MediaLibrary& library,
                  ThumbnailStripService& strips);
    ~FramePreviews();

    static bool previewsAvailable();

    // The local copy of an online medium once there is one, else what is being played.
    QString analysisUri() const;

    // From memory.
    std::optional<MediaFramePreview> previewCached(Duration position);
    std::optional<MediaFramePreview> previewEarlierFrame(Duration position) const;

    Future<std::optional<MediaFramePreview>> previewFrameAt(Duration position);

    // The picture on the screen.
    Future<std::optional<MediaFramePreview>> previewCurrentFrame();

    // Says that a preview near `position` is about to be wanted.
    void warmPreview(Duration position);

    // The strips serve one video at a time. A session takes them when it learns its duration, and
    // again when it comes back from under another.
    void takeStrips();

    void onState();

private:
    Task<std::optional<MediaFramePreview>> captureCurrentFrame();

    SessionCore& core_;
    const SeekDisplay& seeks_;
    const MediaLibrary& library_;
    ThumbnailStripService& strips_;
    MediaFramePreviewer previewer_;
    Scope scope_;
};

}  // namespace vl
