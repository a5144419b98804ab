#pragma once

#include "vl_http/http_client.h"

namespace vl {

// Saves an online video to a file. What a cancelled or failed download has received stays in
// "<destination>.part", from which the next one resumes where the server allows.
class MediaDownloader {
public:
    using Progress = decltype(VlHttpClient::Download::onProgress);

    explicit MediaDownloader(VlHttpClient& client) : client_(client) {}

    // Answers `destination`, which is replaced only by a complete download.
    Task<Result<QString>> download(QString uri, QString destination, CancelCheck isCancelled = {},
                                   Progress onProgress = {});

private:
    VlHttpClient& client_;
};

// Whether the query of an address announces DRM, which the player cannot decrypt.
bool looksDrmProtected(const QString& uri);

}  // namespace vl
