#pragma once

#include "vl_design/icon.h"
#include "vl_design/motion.h"

#include <QWidget>

namespace vl {

// The disc that swells and fades over the picture when playback is toggled.
class PlaybackFlash : public QWidget {
public:
    explicit PlaybackFlash(QWidget* parent);

    void trigger(Icon icon);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Icon icon_ = Icon::PlayArrow;
    Tween clock_{this, 500ms, QEasingCurve::Linear};
};

}  // namespace vl
