/*
 * Builds header lists for a medium's request, and the text form of a single header.
 */
#include "vl_media/request_headers.h"

namespace vl {

HttpHeaders refererHeaders(const std::optional<QString>& referer)
{
    if (!referer || referer->isEmpty())
        return {};
    return {{"Referer", *referer}};
}

HttpHeaders withBrowserAgent(HttpHeaders headers)
{
    // An empty list stays empty, so the agent only ever accompanies other headers, and one that
    // the caller named is kept.
    if (!headers.isEmpty() && !headerValue(headers, "User-Agent")) {
        headers.emplace_back(
            "User-Agent",
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36");
    }
    return headers;
}

QString headerLine(const QString& name, const QString& value)
{
    return headerBytes(name + ": " + value);
}

}  // namespace vl
