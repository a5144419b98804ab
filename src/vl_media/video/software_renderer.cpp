/*
 * Lets libmpv write converted and scaled pixels straight into the caller's image, through a render
 * context that the factory creates and SoftwareRenderer owns and frees.
 */
#include "vl_media/video/frame_renderer.h"

#include <mpv/render.h>

namespace vl {
namespace {

// libmpv promises nothing of the fourth byte, though its scaler happens to make it opaque.
void makeOpaque(QImage& image)
{
    const std::span pixels(reinterpret_cast<QRgb*>(image.bits()),
                           image.sizeInBytes() / sizeof(QRgb));
    // The first pixel decides for the whole image, so the image must not be empty; RenderThread
    // skips empty targets.
    if (qAlpha(pixels.front()) == 255)
        return;
    // qRgb(0, 0, 0) is 0xff000000, so 0x00123456 becomes 0xff123456.
    for (QRgb& pixel : pixels)
        pixel |= qRgb(0, 0, 0);
}

class SoftwareRenderer final : public FrameRenderer {
public:
    explicit SoftwareRenderer(mpv_render_context* context) : context_(context) {}
    ~SoftwareRenderer() override { mpv_render_context_free(context_); }

    mpv_render_context* context() const override { return context_; }

    void render(QImage& target) override
    {
        int size[] = {target.width(), target.height()};
        // The bytes are blue, green, red and one unused, which is how RGB32 lies in memory on a
        // little-endian machine.
        char format[] = "bgr0";
        auto stride = static_cast<std::size_t>(target.bytesPerLine());
        mpv_render_param parameters[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                         {MPV_RENDER_PARAM_SW_FORMAT, format},
                                         {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                         {MPV_RENDER_PARAM_SW_POINTER, target.bits()},
                                         {}};
        // RenderThread uses its canvases again, so after a failure an older frame could still be
        // in this one.
        if (mpv_render_context_render(context_, parameters) < 0)
            target.fill(Qt::black);
        makeOpaque(target);
    }

private:
    mpv_render_context* context_;
};

}  // namespace

std::unique_ptr<FrameRenderer> makeSoftwareRenderer(mpv_handle* handle)
{
    char api[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {}};
    mpv_render_context* context = nullptr;
    if (mpv_render_context_create(&context, handle, parameters) < 0)
        return nullptr;
    return std::make_unique<SoftwareRenderer>(context);
}

}  // namespace vl
