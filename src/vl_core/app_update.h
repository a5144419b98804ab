#pragma once

#include "vl_core/result.h"
#include "vl_core/version.h"

#include <QByteArrayView>

#include <cstdint>
#include <map>

namespace vl {

struct UpdateArtifact {
    QString url;     // https
    QString sha256;  // in lower case
    std::int64_t bytes = 0;
};

struct UpdateRelease {
    QString version;
    QString notes;
    UpdateArtifact artifact;
    bool requiresFullInstall = false;
    std::optional<QString> fullInstallUrl;  // https; present when a full install is required
};

struct UpdateManifest {
    std::map<QString, UpdateRelease> releases;  // by platform key, such as "linux-x64"
};

// Reads the manifest strictly: the first fault in any release is an UpdateFailure of the whole.
Result<UpdateManifest> parseUpdateManifest(QByteArrayView json);

// 1 when `version` is newer than the running build, 0 when it is the same, -1 when it is older.
// Fails unless it is one to four dotted numbers, perhaps after a "v".
Result<int> compareAppVersions(const QString& version);

}  // namespace vl
