#pragma once

#include "vl_design/navigation/dialog.h"

namespace vl {

// Asks for the address of a subtitle file, and says while it is typed whether it looks like one.
class SubtitleUrlDialog : public Prompt<QString> {
public:
    SubtitleUrlDialog();
};

}  // namespace vl
