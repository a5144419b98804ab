#pragma once

#include "vantrel_player/player/controls/bar_widgets.h"

#include <QPointer>

namespace vl {

class PlayerSessionController;
class VolumePanel;
class VolumeRate;

// Mutes on a click and follows the wheel. A slider rises above it while the pointer is near; on a
// touch screen, from a first tap until the next one elsewhere.
class VolumeControl : public BarAction {
public:
    explicit VolumeControl(PlayerSessionController& session);
    ~VolumeControl() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool followPointer(QEvent* event);
    void onTap();
    void showVolume();
    void openPanel();
    void closePanel();

    VolumeRate& control_;
    QPointer<VolumePanel> panel_;
    bool touched_ = false;
    int wheelRest_ = 0;
    HoverLatch nearby_;
};

}  // namespace vl
