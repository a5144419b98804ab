/*
 * Parses the input as an update manifest and puts the version of each release through the version
 * comparison.
 */
#include "vl_core/app_update.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    if (const auto manifest = vl::parseUpdateManifest(QByteArrayView(data, size))) {
        for (const auto& [platform, release] : manifest->releases)
            std::ignore = vl::compareAppVersions(release.version);
    }
    return 0;
}
