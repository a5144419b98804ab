#pragma once

#include "vl_media/mpv/mpv_player.h"

namespace vl {

struct CaptureOptions {
    bool awaitFrame = false;  // fail rather than take a frame that the seek has not brought yet
    CancelCheck isCancelled;
    Duration postFrameSettle{};  // waited once the awaited frame is there
    Duration settle = 45ms;      // waited after a seek that is not awaited strictly
    int shots = 1;               // screenshots taken in a row, of which the last counts
};

// Keeps a hidden player open on one medium and captures its frames at full size, one at a time.
// It needs no ffmpeg program. The caller keeps the session alive while a capture runs.
class MediaFrameSession {
public:
    static Task<Result<std::shared_ptr<MediaFrameSession>>> open(QString address);

    explicit MediaFrameSession(std::unique_ptr<MpvPlayer> player) : player_(std::move(player)) {}

    // A failure leaves the session usable. Within 100 ms of the last capture there is no seek.
    Task<Result<QImage>> captureImage(Duration at, CaptureOptions options = {});

    // The same as a PNG file.
    Task<Result<QByteArray>> capture(Duration at, CaptureOptions options = {});

    Future<> close() { return player_->close(); }

private:
    Task<bool> moveTo(Duration target, CancelCheck cancelled);
    Task<QImage> screenshot();
    Task<Duration> position();

    std::unique_ptr<MpvPlayer> player_;
};

}  // namespace vl
