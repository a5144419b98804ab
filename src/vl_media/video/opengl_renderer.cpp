/*
 * Draws with libmpv into an OpenGL framebuffer object and copies the pixels into the caller's
 * image. makeOpenGlRenderer takes the steps in the order in which they depend on each other: a
 * current OpenGL context, then the check of the driver's name, then libmpv's render context.
 * render relies on that OpenGL context still being current, so it has to be called on the thread
 * that made the renderer.
 */
#include "vl_media/video/frame_renderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <mpv/render_gl.h>

namespace vl {
namespace {

// Renders off screen and reads the result back. So it needs no window to exist, the window needs
// no OpenGL, and the picture is at hand for whatever lies over it.
class OpenGlRenderer final : public FrameRenderer {
public:
    // Runs before the members go, so libmpv frees its OpenGL objects while `gl_` still exists.
    // After a failed attach the pointer is null, which libmpv accepts.
    ~OpenGlRenderer() override { mpv_render_context_free(context_); }

    bool makeCurrent(QOffscreenSurface& surface)
    {
        return gl_.create() && gl_.makeCurrent(&surface);
    }

    bool isEmulated() const
    {
        const QByteArrayView name(gl_.functions()->glGetString(GL_RENDERER));
        return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("Software");
    }

    bool attach(mpv_handle* handle)
    {
        const auto addressOf = [](void* gl, const char* name) {
            return reinterpret_cast<void*>(static_cast<QOpenGLContext*>(gl)->getProcAddress(name));
        };
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_opengl_init_params init{addressOf, &gl_};
        mpv_render_param parameters[] = {
            {MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init}, {}};
        return mpv_render_context_create(&context_, handle, parameters) >= 0;
    }

    mpv_render_context* context() const override { return context_; }

    void render(QImage& target) override
    {
        if (!buffer_ || buffer_->size() != target.size())
            buffer_ = std::make_unique<QOpenGLFramebufferObject>(target.size());
        mpv_opengl_fbo buffer{
            .fbo = static_cast<int>(buffer_->handle()), .w = target.width(), .h = target.height()};
        mpv_render_param parameters[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &buffer}, {}};
        mpv_render_context_render(context_, parameters);

        QOpenGLFunctions& gl = *gl_.functions();
        buffer_->bind();
        // The image's rows may be padded, and OpenGL counts a row in pixels: a stride of 5504
        // bytes for 1366 pixels gives 5504 / 4 = 1376. It is set back to 0 afterwards, because
        // libmpv draws with the same OpenGL context.
        gl.glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(target.bytesPerLine() / 4));
        // libmpv puts the top row at y 0 unless told to flip, and reading starts there, so the
        // rows already have QImage's order.
        gl.glReadPixels(0, 0, target.width(), target.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                        target.bits());
        gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        buffer_->release();
    }

private:
    QOpenGLContext gl_;
    std::unique_ptr<QOpenGLFramebufferObject> buffer_;
    mpv_render_context* context_ = nullptr;
};

}  // namespace

std::unique_ptr<FrameRenderer> makeOpenGlRenderer(mpv_handle* handle, QOffscreenSurface& surface,
                                                  bool evenEmulated)
{
    auto renderer = std::make_unique<OpenGlRenderer>();
    const bool usable = renderer->makeCurrent(surface) && (evenEmulated || !renderer->isEmulated());
    return usable && renderer->attach(handle) ? std::move(renderer) : nullptr;
}

}  // namespace vl
