#include "vl_media/request_headers.h"

namespace vl {

RequestHeaders refererHeaders(const std::optional<QString>& referer)
{
    if (!referer || referer->isEmpty())
        return {};
    return {{"Referer", *referer}};
}

RequestHeaders withBrowserAgent(RequestHeaders headers)
{
    const auto isAgent = [](const auto& header) { return header.first.toLower() == "user-agent"; };
    if (!headers.isEmpty() && std::ranges::none_of(headers, isAgent)) {
        headers.emplace_back(
            "User-Agent",
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36");
    }
    return headers;
}

QString singleLine(QString text)
{
    return text.removeIf([](QChar unit) { return unit == '\r' || unit == '\n' || unit.isNull(); });
}

QString headerLine(const QString& name, const QString& value)
{
    return singleLine(name + ": " + value);
}

}  // namespace vl
