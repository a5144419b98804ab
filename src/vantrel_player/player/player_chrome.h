#pragma once

#include "vl_design/layout.h"

// The player's top bar, and what the page shows while there is nothing to play.
namespace vl {

// The way home, the title, and `trailing` at the right.
QWidget* playerTopBar(const QString& title, const LayoutItem& trailing = {});

QWidget* openingView(const std::optional<QString>& title);
QWidget* openFailureView(const QString& message);

// An error with a button that leaves the page that it is on.
QWidget* failurePanel(const LayoutItem& explanation);

}  // namespace vl
