#pragma once

#include "vl_design/navigation/dialog.h"

namespace vl {

// Lists what the keys and the mouse do in the player.
class ShortcutHelpDialog : public Dialog {
public:
    ShortcutHelpDialog();
};

}  // namespace vl
