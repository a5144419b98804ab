#pragma once

#include "vl_design/controls/clickable.h"

namespace vl {

class PlayerCommands;
class PlayerSessionController;

// Previous sentence, play or pause with the shadowing tab behind it, and next sentence. The play
// button lies at its very centre.
QWidget* transportCluster(PlayerSessionController& session, PlayerCommands& commands,
                          Action openShadowing);

}  // namespace vl
