#pragma once

#include "vl_http/http_headers.h"

// The headers with which libmpv and ffmpeg ask for a remote medium.
namespace vl {

// The one header "Referer"; none for an absent or empty referer.
HttpHeaders refererHeaders(const std::optional<QString>& referer);

// `headers` with a browser's user agent, unless they name one or are empty.
HttpHeaders withBrowserAgent(HttpHeaders headers);

// "Name: value", one line whatever the two hold.
QString headerLine(const QString& name, const QString& value);

}  // namespace vl
