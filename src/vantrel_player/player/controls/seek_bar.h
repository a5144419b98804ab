#pragma once

#include "vl_design/motion.h"
#include "vl_netsource/cache/cache_types.h"

#include <QPointer>
#include <QWidget>

namespace vl {

class HoverPreviewCard;
class PlayerCommands;
class PlayerSessionController;

// The position in the medium, what is cached of it, the loop's points, and a preview of wherever
// the pointer rests. A press moves the thumb; the seek follows on release.
class SeekBar : public QWidget {
    Q_OBJECT

public:
    SeekBar(PlayerSessionController& session, PlayerCommands& commands);
    ~SeekBar() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;

private:
    Duration duration() const;
    QRectF track() const;
    double xOf(Duration time) const;
    Duration timeAt(double x) const;
    double thumbX() const;
    void onPositionTick();
    void pollCachedSpans();
    void paintSpans(QPainter& painter) const;
    void paintLoop(QPainter& painter) const;
    void trackPointer(double x);
    void revealPreview();

    PlayerSessionController& session_;
    PlayerCommands& commands_;
    std::optional<Duration> dragTime_;
    double paintedThumbX_ = 0;
    Duration pointedTime_{};
    QPointer<HoverPreviewCard> card_;
    std::vector<CacheSpan> spans_;
    QTimer spansTimer_;
    QTimer showDelay_;
    HoverLatch hover_;
};

}  // namespace vl
