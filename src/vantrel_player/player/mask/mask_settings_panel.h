#pragma once

#include "vantrel_player/player/mask/color_wheel.h"

namespace vl {

class MaskBoardState;
class Slider;

// Sets how the mask board is filled. Every movement changes the board at once.
class MaskSettingsPanel : public QWidget {
public:
    explicit MaskSettingsPanel(MaskBoardState& board);

private:
    QWidget* modePill(bool frosted);
    QWidget* sliderRow(const QString& name, Slider* slider, std::function<double()> value);
    void setFrosted(bool frosted);
    void setColor(const Hsv& color);
    void setOpacity(double opacity);

    // Calls `show` now and after every change.
    void follow(const std::function<void()>& show);

    MaskBoardState& board_;
    Hsv hsv_;
    ColorWheel* wheel_ = new ColorWheel;
};

}  // namespace vl
