#pragma once

#include <QRect>

#include <functional>

namespace vl {

enum class PlayerLayoutKind {
    Wide,      // the transcript beside the stage
    Narrow,    // the transcript under the controls
    Portrait,  // the same, and always shown
};

PlayerLayoutKind playerLayoutFor(QSize area);

// Where the pieces of the player go. What is not shown is empty.
struct PlayerGeometry {
    QRect stage;
    QRect controls;
    QRect rule;
    QRect transcript;
};

PlayerGeometry layOutPlayer(QSize area, bool transcriptShown,
                            const std::function<int(int width)>& controlsHeightFor);

}  // namespace vl
