#include "vl_media/video/video_output.h"

#include "vl_core/log.h"
#include "vl_media/mpv/mpv_player.h"
#include "vl_media/video/render_thread.h"
#include "vl_platform/graphics.h"

#include <QOffscreenSurface>

namespace vl {
namespace {

RenderThread::MakeRenderer chooseRenderer()
{
    const QString wish = qEnvironmentVariable("VL_VIDEO_RENDERER");
    const bool forced = wish == "opengl";
    // Without a card, merely asking for OpenGL would load its emulation.
    if (!forced && (wish == "software" || !hasGraphicsCard()))
        return makeSoftwareRenderer;

    // A surface is made and destroyed on the UI thread, whichever thread draws on it.
    const std::shared_ptr<QOffscreenSurface> surface(new QOffscreenSurface,
                                                     std::mem_fn(&QObject::deleteLater));
    surface->create();
    return [surface, forced](mpv_handle* handle) {
        if (auto renderer = makeOpenGlRenderer(handle, *surface, forced))
            return renderer;
        debugLog("[player] no usable OpenGL: rendering in software");
        return makeSoftwareRenderer(handle);
    };
}

// A box of the picture's shape is filled: rounding must not leave a black line at its edge.
QSize fittedInto(QSize box, QSize picture)
{
    const QSize fitted = picture.scaled(box, Qt::KeepAspectRatio);
    const QSize spare = box - fitted;
    return spare.width() + spare.height() <= 2 ? box : fitted;
}

}  // namespace

VideoOutput::VideoOutput()
    : renderer_(std::make_shared<RenderThread>(chooseRenderer(), [self = QPointer(this)] {
          postToUiThread([self] {
              if (self)
                  self->deliver();
          });
      }))
{}

MpvProperties VideoOutput::playerOptions()
{
    return {{"vid", "auto"},          {"hwdec", hasGraphicsCard() ? "auto" : "no"},
            {"keepaspect", "no"},  // the target has the picture's shape already
            {"sws-allow-zimg", "no"}, {"sws-scaler", "bilinear"},
            {"sws-fast", "yes"}};
}

void VideoOutput::follow(const MpvStatus& status)
{
    const bool hadPicture = !displaySize_.isEmpty();
    displaySize_ = status.displaySize();
    rotation_ = status.rotation;
    retarget();
    if (hadPicture && displaySize_.isEmpty())
        emit pictureReady({});
    setPlaying(status.playing);
}

void VideoOutput::setPlaying(bool playing)
{
    if (std::exchange(playing_, playing) != playing)
        emit playingChanged(playing_);
}

void VideoOutput::setBox(QSize box)
{
    box_ = box;
    retarget();
}

void VideoOutput::retarget()
{
    const bool shown = !box_.isEmpty() && !displaySize_.isEmpty();
    renderer_->setTarget({shown ? fittedInto(box_, displaySize_) : QSize(), rotation_});
}

void VideoOutput::deliver()
{
    const QImage picture = renderer_->takePicture();
    if (!picture.isNull() && !displaySize_.isEmpty())
        emit pictureReady(picture);
}

}  // namespace vl
