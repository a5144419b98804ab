/*
 * Reads HTTP bodies into memory under a size limit and a time limit for each piece. A segment's
 * size is probed first: a large one is fetched as parallel ranges and joined, and a small one, or
 * one of unknown size, in a single request. If a range fails, the whole segment is requested
 * instead. Both ways end in the same body reader.
 */
#include "vl_media/frames/hls_download.h"

#include "vl_async/waiting.h"
#include "vl_http/http_client.h"

namespace vl {
namespace {

constexpr std::int64_t kLargestUndivided = 256 * kKiB;
constexpr std::int64_t kLargestBody = 256 * kMiB;
constexpr int kRanges = 3;
constexpr int kStatusWhole = 200;
constexpr int kStatusPartial = 206;

HttpHeaders headersOf(const HlsDownload& download)
{
    // A user agent given by the caller wins over the default.
    if (headerValue(download.headers, "user-agent"))
        return download.headers;
    return withHeader(download.headers, "user-agent", "VantrelPlayer");
}

Task<std::optional<QByteArray>> fetchBody(HlsDownload download, int expectedStatus)
{
    VlHttpClient client({.timeout = download.timeout});
    const auto stream = co_await client.open(download.address, {.headers = headersOf(download)});
    // The status must match exactly. A server that ignores the range header answers 200 with the
    // whole file, which must not pass for a part.
    if (!stream || (*stream)->head().statusCode != expectedStatus)
        co_return std::nullopt;
    // The size is checked after each piece is added, so a body that grows past the limit ends the
    // loop and answers nothing.
    for (QByteArray body; body.size() <= kLargestBody;) {
        const auto piece = co_await withTimeout((*stream)->read(), download.timeout);
        if (!piece || !*piece)
            break;
        // An empty piece marks the end of the body. A body without a single byte counts as a
        // failure.
        if ((*piece)->isEmpty())
            co_return body.isEmpty() ? std::nullopt : std::optional(body);
        body += **piece;
    }
    co_return std::nullopt;
}

// Zero unless the server tells it, and serves ranges.
Task<std::int64_t> segmentTotal(HlsDownload download)
{
    VlHttpClient client({.timeout = download.timeout});
    const auto head = co_await client.probeRange(download.address, headersOf(download));
    if (!head || head->statusCode != kStatusPartial)
        co_return 0;
    const auto range = parseContentRange(head->header("content-range"));
    co_return range ? range->total.value_or(0) : 0;
}

Task<std::optional<QByteArray>> fetchRanges(HlsDownload download, std::int64_t total)
{
    // Rounded up, so that three parts are enough: 1000 bytes give parts of 334, asked for as
    // 0-333, 334-667 and 668-999.
    const std::int64_t part = (total + kRanges - 1) / kRanges;
    std::vector<Task<std::optional<QByteArray>>> fetches;
    for (std::int64_t first = 0; first < total; first += part)
        fetches.push_back(downloadRange(download, {first, std::min(first + part, total) - 1}));
    QByteArray joined;
    for (const std::optional<QByteArray>& body : co_await whenAll(std::move(fetches))) {
        // One missing part spoils the whole, since the joined bytes would have a gap.
        if (!body)
            co_return std::nullopt;
        joined += *body;
    }
    co_return joined;
}

}  // namespace

Task<std::optional<QByteArray>> downloadRange(HlsDownload download, ByteRange range)
{
    download.headers = withHeader(download.headers, "range",
                                  QString("bytes=%1-%2").arg(range.first).arg(range.last));
    const std::optional<QByteArray> body = co_await fetchBody(download, kStatusPartial);
    // A body cut short or too long is refused, which keeps the joined parts in their right places.
    co_return body && body->size() == range.size() ? body : std::nullopt;
}

Task<std::optional<QByteArray>> downloadWhole(HlsDownload download)
{
    return fetchBody(std::move(download), kStatusWhole);
}

Task<std::optional<QByteArray>> downloadSegment(HlsDownload download)
{
    const std::int64_t total = co_await segmentTotal(download);
    if (total > kLargestBody)
        co_return std::nullopt;
    // An unknown total is zero and so goes straight to the single request.
    if (total > kLargestUndivided) {
        if (const auto joined = co_await fetchRanges(download, total))
            co_return joined;
    }
    co_return co_await downloadWhole(download);
}

}  // namespace vl
