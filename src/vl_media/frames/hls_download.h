#pragma once

#include "vl_async/task.h"
#include "vl_core/time.h"
#include "vl_http/http_headers.h"
#include "vl_media/request_headers.h"

// Fetches the pieces of an HLS stream into memory. Whatever goes wrong answers nothing.
namespace vl {

struct HlsDownload {
    QString address;
    HttpHeaders headers;  // on top of our own user agent
    Duration timeout{};   // for the head, and between two pieces of the body
};

Task<std::optional<QByteArray>> downloadWhole(HlsDownload download);

// Exactly the bytes of `range`, which the server must answer as such.
Task<std::optional<QByteArray>> downloadRange(HlsDownload download, ByteRange range);

// A large one comes in three ranges at once, if the server allows.
Task<std::optional<QByteArray>> downloadSegment(HlsDownload download);

}  // namespace vl
