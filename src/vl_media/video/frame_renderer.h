#pragma once

#include <QImage>

#include <memory>

class QOffscreenSurface;
struct mpv_handle;
struct mpv_render_context;

namespace vl {

// Draws a player's frames into pictures. Made, used and destroyed on one thread, and destroyed
// before the player.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;

    virtual mpv_render_context* context() const = 0;

    // Fills `target`, an RGB32 image, with the current frame, and returns when that frame is due.
    virtual void render(QImage& target) = 0;
};

// Converts and scales on the processor. Null when libmpv refuses.
std::unique_ptr<FrameRenderer> makeSoftwareRenderer(mpv_handle* handle);

// Decodes, converts and scales on the graphics card. Null when there is no OpenGL, or, unless
// `evenEmulated`, only one that runs on the processor, where it costs six times as much.
std::unique_ptr<FrameRenderer> makeOpenGlRenderer(mpv_handle* handle, QOffscreenSurface& surface,
                                                  bool evenEmulated);

}  // namespace vl
