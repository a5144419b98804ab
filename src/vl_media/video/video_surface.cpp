/*
 * Paints the pictures that the output delivers and tells the output how much room they have. Being
 * shown or resized reports the size in device pixels, for which the output then has frames
 * rendered. Hiding reports an empty size, which makes the output's target empty.
 */
#include "vl_media/video/video_surface.h"

#include "vl_media/video/video_output.h"

#include <QPaintEvent>
#include <QPainter>

namespace vl {

VideoSurface::VideoSurface(VideoOutput& output, QWidget* parent) : QWidget(parent), output_(&output)
{
    // Qt then clears nothing, so paintEvent has to cover each exposed pixel, with a bar or with
    // the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&output, &VideoOutput::pictureReady, this, &VideoSurface::showPicture);
    connect(&output, &VideoOutput::playingChanged, this, &VideoSurface::setPlaying);
    connect(&output, &QObject::destroyed, this, [this] { setPlaying(false); });
    setPlaying(output.isPlaying());
}

VideoSurface::~VideoSurface()
{
    // QWidget's own destructor can no longer reach this class's hideEvent, so the output is told
    // here.
    if (output_ && isVisible())
        output_->setBox({});
}

QRect VideoSurface::pictureRect() const
{
    if (picture_.isNull())
        return {};
    // A picture that was rendered for this size is copied as it is; an older one is stretched.
    QSize fitted = picture_.size() / devicePixelRatioF();
    // A 1920 x 1080 picture at a ratio of 1.5 is 1280 x 720 and lies unscaled in a 1280 x 800
    // widget. One that is too large, or smaller both ways, is scaled.
    if (fitted.boundedTo(size()) != fitted
        || (fitted.width() < width() && fitted.height() < height()))
        fitted.scale(size(), Qt::KeepAspectRatio);
    return {QPoint(width() - fitted.width(), height() - fitted.height()) / 2, fitted};
}

void VideoSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect place = pictureRect();
    for (const QRect& bar : event->region() - place)
        painter.fillRect(bar, Qt::black);
    painter.drawImage(place, picture_);
}

void VideoSurface::resizeEvent(QResizeEvent*)
{
    if (isVisible())
        reportSize();
}

void VideoSurface::showEvent(QShowEvent*)
{
    reportSize();
}

void VideoSurface::hideEvent(QHideEvent*)
{
    if (output_)
        output_->setBox({});
}

void VideoSurface::showPicture(const QImage& picture)
{
    // The old place is repainted too, since bars may now lie there.
    const QRect before = pictureRect();
    picture_ = picture;
    update(before | pictureRect());
}

void VideoSurface::setPlaying(bool playing)
{
    awake_.setActive(playing);
}

void VideoSurface::reportSize()
{
    if (output_)
        output_->setBox(size() * devicePixelRatioF());
}

}  // namespace vl
