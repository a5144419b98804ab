#pragma once

#include "vl_core/result.h"

namespace vl {

// The key of this system's releases in the update manifest.
QString updateTargetForPlatform();

// The installers that releases come as. These block.
struct AppInstaller {
    static QString pathFor(const QString& updatesFolder, const QString& version);

    // Starts the installer in its silent mode and does not wait: it goes on after this process.
    static Result<> installSilently(const QString& path);

    // Deletes the installers that earlier runs left. Partial downloads stay, to be resumed.
    static void prune(const QString& updatesFolder);
};

}  // namespace vl
