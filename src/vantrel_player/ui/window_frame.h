#pragma once

#include "vantrel_player/ui/window_frame_controller.h"

#include <QWidget>

namespace vl {

class CaptionAccessory;

// Lays the caption buttons and the accessory over the top right corner of `child`.
class WindowFrame : public QWidget {
    Q_OBJECT

public:
    WindowFrame(QWidget* child, CaptionAccessory& accessory, Messenger& messenger,
                WindowFrameController::ShutdownCallback onShutdown);

    // Null where the platform draws the frame.
    WindowFrameController* controller() const { return controller_.get(); }

protected:
    void resizeEvent(QResizeEvent*) override { placeButtons(); }

private:
    void placeButtons();

    std::unique_ptr<WindowFrameController> controller_;
    QWidget* buttons_ = nullptr;
};

// How a widget reaches the frame that holds it.
struct WindowFrameScope {
    static WindowFrameController* maybeOf(const QWidget* widget);

    // The room that a top bar keeps free at its right.
    static int rightInset(const QWidget* widget);
};

}  // namespace vl
