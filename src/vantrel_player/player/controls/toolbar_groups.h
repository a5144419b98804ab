#pragma once

class QWidget;

namespace vl {

class PlayerSessionController;

// The sentence loop, points A and B, and the button that ends a loop.
QWidget* loopControls(PlayerSessionController& session);

// Steps the rate by tenths, or takes a typed one.
QWidget* rateStepper(PlayerSessionController& session);

}  // namespace vl
