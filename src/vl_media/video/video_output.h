#pragma once

#include "vl_media/mpv/mpv_core.h"

#include <QImage>
#include <QObject>

namespace vl {

struct MpvStatus;

// Joins the main player to the widget that shows it. It renders with OpenGL where the machine has
// a graphics card, else in software; VL_VIDEO_RENDERER, "opengl" or "software", overrides that.
class VideoOutput : public QObject {
    Q_OBJECT

public:
    VideoOutput();

    // What the player is to be created with.
    std::shared_ptr<RenderThread> renderer() const { return renderer_; }
    static MpvProperties playerOptions();

    void follow(const MpvStatus& status);
    void setPlaying(bool playing);
    bool isPlaying() const { return playing_; }

    // The room for the picture, in device pixels; empty while nothing shows it.
    void setBox(QSize box);

signals:
    // Null when the medium has none.
    void pictureReady(const QImage& picture);
    void playingChanged(bool playing);

private:
    void retarget();
    void deliver();

    std::shared_ptr<RenderThread> renderer_;
    QSize box_;
    QSize displaySize_;
    int rotation_ = 0;
    bool playing_ = false;
};

}  // namespace vl
