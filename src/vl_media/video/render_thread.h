#pragma once

#include "vl_media/video/frame_renderer.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vl {

// Renders a player's frames away from the UI thread, at the size at which they are shown, and
// holds the newest for the taking. Callable from any thread.
class RenderThread {
public:
    using MakeRenderer = std::function<std::unique_ptr<FrameRenderer>(mpv_handle*)>;

    struct Target {
        QSize size;        // upright; while it is empty, frames are skipped
        int rotation = 0;  // clockwise degrees

        bool operator==(const Target&) const = default;
    };

    // Both functions are called on the render thread; `onPicture` when one can be taken.
    RenderThread(MakeRenderer makeRenderer, std::function<void()> onPicture);

    // These two wait for the thread. False when no renderer works.
    bool attach(mpv_handle* handle);
    void detach();

    // The current frame is drawn again for a new target.
    void setTarget(Target target);

    // Null when none has come since the last.
    QImage takePicture();

private:
    void run(FrameRenderer& renderer, const std::stop_token& stop);
    void draw(FrameRenderer& renderer, Target target);
    QImage& freeCanvas(QSize size);
    void wake();

    MakeRenderer makeRenderer_;
    std::function<void()> onPicture_;
    std::vector<QImage> canvases_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool woken_ = false;
    Target target_;
    QImage picture_;

    std::jthread thread_;
};

}  // namespace vl
