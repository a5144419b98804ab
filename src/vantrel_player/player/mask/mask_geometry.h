#pragma once

#include "vantrel_player/session/mask/mask_board_settings.h"

// Where the mask board and its pieces lie in a video box, and what a drag makes of it.
namespace vl {

QRect pixelRectOf(const MaskRect& rect, const QRect& box);

// `start` after the pointer has gone `by` pixels. It snaps to the middle of the box.
MaskRect movedRect(const MaskRect& start, QPointF by, QSizeF box);

// The same for a drag of `edges`.
MaskRect resizedRect(const MaskRect& start, Qt::Edges edges, QPointF by, QSizeF box);

// Where the settings panel of the board at `block` goes; absent when the box is too small for it.
std::optional<QRect> settingsPanelRect(const QRect& block, const QRect& box);

}  // namespace vl
