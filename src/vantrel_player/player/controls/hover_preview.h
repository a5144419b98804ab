#pragma once

#include "vl_async/scope.h"
#include "vl_media/frames/frame_cache.h"

#include <QWidget>

namespace vl {

class PlayerSessionController;

// The card over the seek bar that shows the picture at a time. Until the right frame has come it
// shows a near one, dimmed; when frames keep failing it stops asking and shows the time alone.
class HoverPreviewCard : public QWidget {
public:
    HoverPreviewCard(PlayerSessionController& session, QWidget* parent);

    void showTime(Duration time);

protected:
    void hideEvent(QHideEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    bool isExact() const { return frame_ && frame_->covers(time_); }
    bool hasGivenUp() const;
    void hold(std::optional<MediaFramePreview> frame);
    Task<> fetchPreview(Duration time);
    Task<> loadPlaceholder(Duration time);

    PlayerSessionController& session_;
    QWidget* spinner_;
    Duration time_{};
    std::optional<MediaFramePreview> frame_;
    QImage picture_;
    int failures_ = 0;  // in a row
    Scope placeholder_;
    Scope fetching_;
};

}  // namespace vl
