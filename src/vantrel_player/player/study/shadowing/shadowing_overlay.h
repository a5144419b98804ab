#pragma once

#include "vl_design/controls/clickable.h"

#include <QElapsedTimer>

namespace vl {

class PlayerCommands;
class PlayerSessionController;
class ShadowingPanel;
class VideoStage;
struct Cue;

// Floats the shadowing panel over `layer`, beside the picture where there is room, and keeps it on
// the cue that the learner goes to. It must go before the layer's children do.
class ShadowingOverlay : public QObject {
public:
    ShadowingOverlay(PlayerSessionController& session, PlayerCommands& commands, QWidget& layer,
                     const VideoStage& stage, Action onOpenSubtitles);
    ~ShadowingOverlay() override;

    // Shows the panel for the cue that the learner is on, or closes it when it already is.
    // A repeat within a double click's time is ignored.
    void toggle();

    // Answers whether it was open.
    bool close();

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    void open(const std::optional<Cue>& cue);
    void follow(const std::optional<Cue>& cue);
    QSize panelSize() const;
    QPoint defaultPosition() const;
    QPoint clamped(QPoint position) const;
    void place();

    PlayerSessionController& session_;
    PlayerCommands& commands_;
    QWidget& layer_;
    const VideoStage& stage_;
    Action onOpenSubtitles_;
    ShadowingPanel* panel_ = nullptr;
    QPoint position_;
    QElapsedTimer
        sinceToggle_;  // where the learner left it, though a smaller window may push it aside
};

}  // namespace vl
