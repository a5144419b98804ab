#pragma once

#include "vl_media/ffmpeg/thumbnail_extractor.h"
#include "vl_media/strips/strip_planner.h"
#include "vl_media/strips/thumbnail_strip_store.h"

namespace vl {

// The strip of one open video: makes its missing chunks one at a time, from the first
// `movePlayhead` until it is destroyed, and serves its tiles.
class StripSession {
public:
    StripSession(ThumbnailStripStore& store, FfmpegThumbnailExtractor extractor,
                 ThumbnailStripMeta meta, StripPlanner planner);

    const QString& key() const { return key_; }
    const QString& source() const { return meta_.sourceUri; }

    void movePlayhead(Duration position);
    void setPlaybackActive(bool active);
    void hint(Duration position);

    std::optional<ThumbnailTile> cachedTileAt(Duration position);

    // Gives a hint, unless the chunk at `position` is in memory, and answers it if it is on disk.
    std::optional<int> chunkToRead(Duration position);

    // For a chunk whose file turned out to be gone.
    void remake(int chunk);

private:
    void wake();
    Task<> work();
    Task<> generate(StripJob job);

    ThumbnailStripStore& store_;
    FfmpegThumbnailExtractor extractor_;
    ThumbnailStripMeta meta_;
    QString key_;
    StripPlanner planner_;
    std::optional<StripJob> running_;
    bool playbackActive_ = false;
    bool firstJob_ = true;  // which runs at full speed even during playback
    Scope working_;
};

}  // namespace vl
