#pragma once

#include "vl_async/serial_queue.h"
#include "vl_media/engine/playback_engine.h"

namespace vl {

// Sees the engines of ended sessions out: each gives its last picture as the medium's cover and is
// then disposed. It outlives the player's screen, which leaves at once.
class EngineReleases {
public:
    explicit EngineReleases(QString coversFolder) : coversFolder_(std::move(coversFolder)) {}

    void release(std::unique_ptr<PlaybackEngine> engine, const QString& mediaId, Duration position);

    // Waits for the releases under way, but not for long.
    Task<> settled(Duration limit = 800ms);

private:
    Task<> runRelease(std::unique_ptr<PlaybackEngine> engine, QString mediaId, Duration position);
    Task<> captureExitCover(PlaybackEngine* engine, QString mediaId, Duration position);

    QString coversFolder_;
    SerialQueue releases_;
};

}  // namespace vl
