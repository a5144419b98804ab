/*
 * Looks up and edits header lists without regard to letter case, and parses the two range headers
 * into inclusive byte ranges. Both parsers take an absent header as an empty text, which matches
 * neither pattern, and answer nothing.
 */
#include "vl_http/http_headers.h"

#include "vl_core/text.h"

#include <QRegularExpression>

namespace vl {
namespace {

auto named(const QString& name)
{
    return
        [name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; };
}

std::optional<std::int64_t> numberIn(const QRegularExpressionMatch& match, int group)
{
    return match.capturedLength(group) > 0 ? std::optional(match.captured(group).toLongLong())
                                           : std::nullopt;
}

}  // namespace

std::optional<QString> headerValue(const HttpHeaders& headers, const QString& name)
{
    const auto header = std::ranges::find_if(headers, named(name));
    return header == headers.end() ? std::nullopt : std::optional(header->second);
}

HttpHeaders withHeader(HttpHeaders headers, const QString& name, const QString& value)
{
    // The new value goes to the end of the list, and all earlier entries of that name are gone.
    return withoutHeader(std::move(headers), name) << std::pair(name, value);
}

HttpHeaders withoutHeader(HttpHeaders headers, const QString& name)
{
    headers.removeIf(named(name));
    return headers;
}

QByteArray headerBytes(const QString& text)
{
    return oneLine(text).toUtf8();
}

std::optional<ByteRange> parseRange(const std::optional<QString>& header, std::int64_t length)
{
    // Eighteen digits at most always fit into 64 bits, so the conversion cannot overflow.
    static const QRegularExpression pattern(R"(^bytes=\s*(\d{0,18})\s*-\s*(\d{0,18})\s*(,|$))");
    const auto match = pattern.match(header.value_or(QString()));
    const auto first = numberIn(match, 1);
    const auto last = numberIn(match, 2);
    // For a length of 1000, "bytes=900-5000" gives 900 to 999. A start beyond the end, as in
    // "bytes=2000-", gives an unsatisfiable range that the caller must test for.
    if (first && (!last || last >= first))
        return ByteRange{*first, std::min(last.value_or(length - 1), length - 1)};
    // Without a start the number counts from the end: of 1000 bytes, "bytes=-300" gives 700 to 999
    // and "bytes=-2000" gives everything.
    if (!first && last > 0)
        return ByteRange{std::max<std::int64_t>(length - *last, 0), length - 1};
    return std::nullopt;
}

std::optional<ContentRange> parseContentRange(const std::optional<QString>& header)
{
    static const QRegularExpression pattern(R"(^\s*bytes\s+(\d{1,18})-(\d{1,18})(?:/(\d{1,18}))?)");
    const auto match = pattern.match(header.value_or(QString()));
    if (!match.hasMatch())
        return std::nullopt;
    // A range that runs backwards or past its own total describes no bytes that could be taken.
    const ContentRange given{{*numberIn(match, 1), *numberIn(match, 2)}, numberIn(match, 3)};
    if (!given.range.isSatisfiable() || (given.total && given.range.last >= *given.total))
        return std::nullopt;
    return given;
}

}  // namespace vl
