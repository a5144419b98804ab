#pragma once

#include "vl_platform/messenger.h"

// Serves the file-dialog channel for as long as `registrar` lives. Each "show" opens a dialog of
// its own, which blocks neither the event loop nor the main window.
extern "C" [[gnu::visibility("default")]] void
VlFileDialogWindowsPluginRegisterWithRegistrar(vl::Messenger* registrar);
