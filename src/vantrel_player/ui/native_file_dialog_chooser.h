#pragma once

#include "vl_platform/app_path_chooser.h"
#include "vl_platform/messenger.h"

namespace vl {

// The chooser over the file-dialog plug-in. The messenger must outlive it.
AppPathChooser createAppPathChooser(Messenger& messenger);

}  // namespace vl
