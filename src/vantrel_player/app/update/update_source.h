#pragma once

#include "vl_async/task.h"
#include "vl_core/app_update.h"

namespace vl {

class VlHttpClient;

// Where releases come from. The client outlives it.
class UpdateSource {
public:
    UpdateSource(QString manifestUri, VlHttpClient& http)
        : manifestUri_(std::move(manifestUri)), http_(http)
    {}

    // Fails at once when no manifest address is set.
    Task<Result<UpdateManifest>> fetchManifest() const;

    // Succeeds only when `target` then has the artifact's digest. An interrupted download resumes.
    // One that grows beyond the artifact's size (1 GiB when it names none) fails at once and
    // leaves no partial file.
    Task<Result<>> downloadArtifact(UpdateArtifact artifact, QString target) const;

private:
    Task<std::int64_t> resumeOffset(QString url, QString partial) const;

    QString manifestUri_;
    VlHttpClient& http_;
};

}  // namespace vl
