#pragma once

#include "vantrel_player/player/cue_actions.h"

#include <QWidget>

namespace vl {

class Label;
class MaskBoardOverlay;
class PackInstall;
class PlaybackFlash;
class PlayerCommands;
class PlayerSessionController;
class StatusPill;
class SubtitleLine;
class VideoSurface;
struct Notice;

// The picture in a 16:9 box on black, and what lies over it: the mask board, the active cue, the
// status, the buffering spinner and the toggle flash. A tap on the picture toggles playback.
class VideoStage : public QWidget {
    Q_OBJECT

public:
    VideoStage(PlayerSessionController& session, PlayerCommands& commands, CueActions actions,
               PackInstall& packInstall);

    // The 16:9 box, in the stage's coordinates.
    QRect pictureBox() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintBackdrop(QPainter& painter) const;
    void arrange();
    void showActiveCue();
    void showState();
    void showNotice(const Notice& notice);

    PlayerSessionController& session_;
    PlayerCommands& commands_;
    CueActions actions_;

    // From the bottom up.
    VideoSurface* surface_;
    QWidget* spinner_;
    QWidget* shade_;
    MaskBoardOverlay* mask_;
    SubtitleLine* line_;
    QWidget* ocrChips_;
    StatusPill* status_;
    Label* failureDetail_;
    QWidget* failure_;
    PlaybackFlash* flash_;
};

}  // namespace vl
