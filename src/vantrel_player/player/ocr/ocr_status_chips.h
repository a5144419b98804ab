#pragma once

class QWidget;

namespace vl {

class PackInstall;
class PlayerSessionController;

// For a corner of the stage: a chip for a language pack that installs in the background above one
// for the running recognition, each with its progress and a way to cancel.
QWidget* ocrStatusChips(PlayerSessionController& session, PackInstall& install);

}  // namespace vl
