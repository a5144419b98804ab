/*
 * A thread sleeps until libmpv or a new target wakes it, draws the current frame into a canvas
 * from a small pool and leaves the result in `picture_`. That slot holds one picture: a newer one
 * replaces it, and onPicture_ is called only when the slot was empty. `mutex_` guards the wake
 * flag, the target and the slot; the canvases are used on the render thread alone.
 */
#include "vl_media/video/render_thread.h"

#include <mpv/render.h>

#include <future>

namespace vl {
namespace {

// One on the screen, one waiting for it and one being drawn.
constexpr std::size_t kMostCanvases = 3;

// libmpv's fast paths want every row to start on a cache line.
QImage alignedImage(QSize size)
{
    constexpr qsizetype kAlignment = 64;
    // Rounds up: 1366 pixels take 5464 bytes and get 5504. aligned_alloc also wants a size that is
    // a multiple of the alignment.
    const qsizetype stride = (size.width() * 4 + kAlignment - 1) / kAlignment * kAlignment;
    void* pixels = std::aligned_alloc(kAlignment, stride * size.height());
    return {static_cast<uchar*>(pixels), size.width(), size.height(), stride,
            QImage::Format_RGB32,        std::free,    pixels};
}

void skipFrame(mpv_render_context* context)
{
    int skip = 1;
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &skip}, {}};
    mpv_render_context_render(context, parameters);
}

}  // namespace

RenderThread::RenderThread(MakeRenderer makeRenderer, std::function<void()> onPicture)
    : makeRenderer_(std::move(makeRenderer)), onPicture_(std::move(onPicture))
{}

bool RenderThread::attach(mpv_handle* handle)
{
    std::promise<bool> attached;
    std::future<bool> answer = attached.get_future();
    thread_ = std::jthread(
        [this, handle, attached = std::move(attached)](const std::stop_token& stop) mutable {
            const std::unique_ptr<FrameRenderer> renderer = makeRenderer_(handle);
            // Answered before the loop starts, or attach would wait until the thread ends.
            attached.set_value(renderer != nullptr);
            if (renderer)
                run(*renderer, stop);
        });
    return answer.get();
}

void RenderThread::detach()
{
    // Assigning an empty thread requests a stop, which also ends the wait in run, and then joins.
    // So this must not be called from onPicture_, which runs on that thread.
    thread_ = {};
}

void RenderThread::setTarget(Target target)
{
    const std::scoped_lock lock(mutex_);
    if (std::exchange(target_, target) == target)
        return;
    woken_ = true;
    changed_.notify_one();
}

QImage RenderThread::takePicture()
{
    const std::scoped_lock lock(mutex_);
    return std::exchange(picture_, {});
}

void RenderThread::wake()
{
    const std::scoped_lock lock(mutex_);
    woken_ = true;
    changed_.notify_one();
}

void RenderThread::run(FrameRenderer& renderer, const std::stop_token& stop)
{
    mpv_render_context_set_update_callback(
        renderer.context(), [](void* self) { static_cast<RenderThread*>(self)->wake(); }, this);
    Target drawn;
    while (!stop.stop_requested()) {
        std::unique_lock lock(mutex_);
        // The flag is cleared before the drawing, so a wake that comes meanwhile leads to another
        // round, and several wakes become one.
        changed_.wait(lock, stop, [this] { return std::exchange(woken_, false); });
        const Target target = target_;
        lock.unlock();

        const bool due = mpv_render_context_update(renderer.context()) & MPV_RENDER_UPDATE_FRAME;
        // The exchange stands first, so that `drawn` is kept up to date when a frame is due as
        // well.
        if (std::exchange(drawn, target) != target || due)
            draw(renderer, target);
    }
}

void RenderThread::draw(FrameRenderer& renderer, Target target)
{
    if (target.size.isEmpty()) {
        canvases_.clear();
        return skipFrame(renderer.context());
    }
    // The frame is drawn unrotated: for a target of 1080 x 1920 at 90 degrees the canvas is 1920 x
    // 1080.
    QImage& canvas =
        freeCanvas(target.rotation % 180 == 0 ? target.size : target.size.transposed());
    renderer.render(canvas);
    // Without rotation the picture shares the canvas's pixels, which is why freeCanvas looks for a
    // detached one.
    QImage picture = canvas.transformed(QTransform().rotate(target.rotation));

    std::unique_lock lock(mutex_);
    const bool announced = !std::exchange(picture_, std::move(picture)).isNull();
    lock.unlock();
    if (!announced)
        onPicture_();
}

// A canvas whose pixels nobody else holds any more.
QImage& RenderThread::freeCanvas(QSize size)
{
    std::erase_if(canvases_, [&](const QImage& canvas) { return canvas.size() != size; });
    if (const auto free = std::ranges::find_if(canvases_, &QImage::isDetached);
        free != canvases_.end())
        return *free;
    // With every canvas in use, the first leaves the pool; its holder keeps the pixels alive.
    if (canvases_.size() == kMostCanvases)
        canvases_.erase(canvases_.begin());
    return canvases_.emplace_back(alignedImage(size));
}

}  // namespace vl
