#pragma once

#include "vl_platform/display_awake.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace vl {

class VideoOutput;

// Shows an engine's picture, fitted and centred on black, and keeps the display awake while it
// plays. It is an ordinary widget with either renderer: others may lie over it.
class VideoSurface : public QWidget {
    Q_OBJECT

public:
    VideoSurface(VideoOutput& output, QWidget* parent);
    ~VideoSurface() override;

    // What is on the screen, in device pixels; null while there is no picture. The pixels are
    // shared, not copied, and never change under their holder.
    QImage picture() const { return picture_; }

    // Where `picture` lies in the widget.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPicture(const QImage& picture);
    void setPlaying(bool playing);
    void reportSize();

    QPointer<VideoOutput> output_;
    QImage picture_;
    DisplayAwake awake_;
};

}  // namespace vl
