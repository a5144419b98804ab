#pragma once

#include "vl_http/http_client.h"

namespace vl {

// The movie hash names one exact file to OpenSubtitles: its length plus the 64-bit words of its
// first and last 64 KiB, as 16 hexadecimal digits. It is absent for a file that is too short or
// cannot be read, and for a server that does not answer ranges.

Task<std::optional<QString>> movieHashOfFile(QString path);
Task<std::optional<QString>> movieHashOfAddress(VlHttpClient* client, QString address);

}  // namespace vl
