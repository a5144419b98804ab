/*
 * Sends HTTP requests through Qt and follows redirects itself, so that every hop passes the same
 * checks. All operations end in `follow`, which sends a request, waits for the head and either
 * hands the stream to its caller or goes on to the redirect's target. The operations differ in
 * what they then do with the stream: judge its status, read a limited part of the body, or write
 * it to a file. The streams share the network managers, whose reference counts tell how many
 * streams each one carries.
 */
#include "vl_http/http_client.h"

#include "vl_async/worker.h"
#include "vl_core/url.h"

#include <QFile>

namespace vl {
namespace {

constexpr int kMaxRedirects = 10;
constexpr std::int64_t kRangeWindow = 64 * kKiB;
constexpr Duration kProgressInterval = 120ms;

HttpRequest rangeRequest(HttpHeaders headers, std::int64_t first, std::optional<std::int64_t> last)
{
    const QString range =
        "bytes=" + QString::number(first) + '-' + (last ? QString::number(*last) : QString());
    return {.headers = withHeader(std::move(headers), "Range", range)};
}

Result<> checkRangeStart(const HttpResponseHead& head, std::int64_t offset)
{
    // A server may answer 206 with another range than the one asked for. Its bytes would then land
    // at the wrong place in the file or buffer.
    const auto answered = parseContentRange(head.header("content-range"));
    if (!answered || answered->range.first != offset)
        return Err(NetworkFailure("对方返回的区间起点不对"));
    return Ok();
}

std::optional<QString> redirectTargetOf(const HttpResponseHead& head)
{
    constexpr std::array kRedirects{301, 302, 303, 307, 308};
    const auto location = head.header("location");
    // Other statuses, such as 304, are answers for the caller even if they carry a location.
    if (!location || std::ranges::find(kRedirects, head.statusCode) == kRedirects.end())
        return std::nullopt;
    return resolveUrl(head.finalUri, *location);
}

HttpRequest redirected(HttpRequest request, const HttpResponseHead& head, const QString& target)
{
    // After 301, 302 or 303 a POST goes on as a GET without a body; 307 and 308 repeat it
    // unchanged.
    if (request.method == "POST" && head.statusCode < 307) {
        request.method = "GET";
        request.body.reset();
    }
    // Credentials are meant for the server that they were sent to.
    if (originOf(head.finalUri) != originOf(target)) {
        // The changed request is the one that travels on, so these headers stay away on later hops
        // too, even on one that returns to the first server.
        for (const char* name : {"Authorization", "Cookie", "Api-Key"})
            request.headers = withoutHeader(std::move(request.headers), name);
    }
    return request;
}

// What the file holds then is not what was asked for, and no resumption can mend it.
Task<Failure> removedForBeingTooLarge(std::shared_ptr<QFile> file, std::int64_t maxBytes)
{
    co_await runOnWorker([file] { return file->remove(); });
    co_return NetworkFailure("下载失败：内容超过了应有的大小",
                             QString("more than %1 bytes").arg(maxBytes));
}

Task<Result<std::int64_t>> saveBody(HttpStream* stream, std::shared_ptr<QFile> file,
                                    VlHttpClient::Download download)
{
    const auto length = stream->head().contentLength();
    // The length of a partial answer covers only the rest: resuming at 1000 with 500 bytes to come
    // makes a total of 1500.
    const auto total = length ? std::optional(download.resumeOffset + *length) : std::nullopt;
    const std::int64_t limit = download.maxBytes.value_or(std::numeric_limits<std::int64_t>::max());
    // An absent total compares as less than any limit, so a body of unknown length gets past here
    // and is measured piece by piece below.
    if (total > limit)
        co_return Err(co_await removedForBeingTooLarge(file, limit));
    std::int64_t count = download.resumeOffset;
    std::chrono::steady_clock::time_point reported;
    Worker writer;  // a cancelled download has stopped writing once it is gone
    // An empty piece marks the end of the body. It still runs through the loop once, so the final
    // count is reported whatever the interval, and a cancellation that comes only then no longer
    // discards a finished download.
    for (bool ended = false; !ended;) {
        const auto piece = co_await stream->read();
        if (!piece)
            co_return Err(piece.error());
        ended = piece->isEmpty();
        if (!ended && isCancelled(download.isCancelled))
            co_return Err(CancelledFailure("已取消下载"));
        if (count + piece->size() > limit)
            co_return Err(co_await removedForBeingTooLarge(file, limit));
        // The task holds its own copies of the file pointer and the piece, since the coroutine may
        // be destroyed while the worker still writes. Flushing before the count grows keeps the
        // reported number in step with what the file has received.
        if (!co_await writer.run(
                [file, piece] { return file->write(*piece) == piece->size() && file->flush(); }))
            co_return Err(NetworkFailure("下载失败：无法写入文件", file->errorString()));

        count += piece->size();
        const auto now = std::chrono::steady_clock::now();
        if (download.onProgress && (ended || now - reported >= kProgressInterval)) {
            reported = now;
            download.onProgress(count, total);
        }
    }
    co_return count;
}

}  // namespace

Task<Result<std::unique_ptr<HttpStream>>> VlHttpClient::open(QString uri, HttpRequest request)
{
    return follow(std::move(uri), std::move(request), Encoding::AsIs);
}

Task<Result<HttpJsonResponse>> VlHttpClient::fetch(QString uri, HttpRequest request,
                                                   std::int64_t maxBytes)
{
    const auto stream = co_await follow(uri, std::move(request), Encoding::MayBeCompressed);
    if (!stream)
        co_return Err(stream.error());
    // One byte more than allowed is enough to tell a body that just fits from one that is too
    // large: with a limit of 100, a result of 101 bytes is refused.
    auto body = co_await (*stream)->readUpTo(maxBytes + 1);
    if (!body)
        co_return Err(body.error());
    if (body->size() > maxBytes)
        co_return Err(describeHttpError(QNetworkReply::ProtocolFailure, "返回的内容过大", uri));
    co_return HttpJsonResponse{(*stream)->head().statusCode, std::move(*body),
                               (*stream)->head().finalUri};
}

Task<Result<QByteArray>> VlHttpClient::getBytes(QString uri, std::int64_t maxBytes)
{
    const auto stream = co_await follow(uri, {}, Encoding::MayBeCompressed);
    if (!stream)
        co_return Err(stream.error());
    if (const int status = (*stream)->head().statusCode; status >= 400)
        co_return Err(NetworkFailure(QString("对方返回 HTTP %1").arg(status)));
    co_return co_await (*stream)->readUpTo(maxBytes);
}

Task<Result<HttpResponseHead>> VlHttpClient::head(QString uri)
{
    const auto answer = co_await headOf(uri, {.method = "HEAD"});
    // A refusal by status or a protocol error may be due to the method alone, so the range probe
    // gets a try. Other failures are answered as they are, without a second request.
    const bool headNotTaken = answer ? !answer->isSuccess() : isHttpProtocolError(answer.error());
    co_return headNotTaken ? co_await probeRange(uri) : answer;
}

Task<Result<HttpResponseHead>> VlHttpClient::probeRange(QString uri, HttpHeaders headers)
{
    return headOf(std::move(uri), rangeRequest(std::move(headers), 0, 0));
}

Task<Result<QByteArray>> VlHttpClient::readRange(QString uri, std::int64_t offset)
{
    if (offset < 0)
        co_return Err(ParseFailure("区间参数不合法"));
    // Both ends of a range count, hence the -1: offset 65536 asks for "bytes=65536-131071".
    const auto stream = co_await open(uri, rangeRequest({}, offset, offset + kRangeWindow - 1));
    if (!stream)
        co_return Err(stream.error());
    // A plain 200 would carry the resource from its beginning, not from `offset`.
    if (const int status = (*stream)->head().statusCode; status != 206)
        co_return Err(NetworkFailure(QString("对方不支持按区间读取（HTTP %1）").arg(status)));
    if (const auto checked = checkRangeStart((*stream)->head(), offset); !checked)
        co_return Err(checked.error());
    co_return co_await (*stream)->readUpTo(kRangeWindow);
}

// `resumeOffset` must be the present size of the file, because the rest is appended at its end. A
// refused status or a wrong range returns before the file is opened, so the bytes of an earlier
// attempt survive.
Task<Result<std::int64_t>> VlHttpClient::downloadTo(QString uri, QString file, Download download)
{
    const bool wantsRest = download.resumeOffset > 0;
    const auto stream = co_await open(
        uri, wantsRest ? rangeRequest({}, download.resumeOffset, std::nullopt) : HttpRequest());
    if (!stream)
        co_return Err(stream.error());
    const HttpResponseHead& answer = (*stream)->head();
    if (answer.statusCode >= 400)
        co_return Err(NetworkFailure(QString("下载失败：对方返回 HTTP %1").arg(answer.statusCode)));

    // Anything but a 206 brings the whole resource, so counting starts at zero and the file is
    // opened in the mode that empties it.
    if (!wantsRest || answer.statusCode != 206)
        download.resumeOffset = 0;
    else if (const auto checked = checkRangeStart(answer, download.resumeOffset); !checked)
        co_return Err(checked.error());
    auto target = std::make_shared<QFile>(file);
    // A file that does not open shows at the first write in saveBody, which then answers -1
    // instead of the piece's size.
    target->open(download.resumeOffset > 0 ? QIODevice::Append : QIODevice::WriteOnly);
    co_return co_await saveBody(stream->get(), std::move(target), std::move(download));
}

Task<Result<HttpResponseHead>> VlHttpClient::headOf(QString uri, HttpRequest request)
{
    const auto stream = co_await open(std::move(uri), std::move(request));
    if (!stream)
        co_return Err(stream.error());
    co_return (*stream)->head();
}

Task<Result<std::unique_ptr<HttpStream>>> VlHttpClient::follow(QString uri, HttpRequest request,
                                                               Encoding encoding)
{
    // Qt asks for compression and inflates the body by itself unless the request names an
    // encoding. Ranges, lengths and resume offsets have to count the resource's own bytes.
    if (encoding == Encoding::AsIs)
        request.headers = withHeader(request.headers, "Accept-Encoding", "identity");
    if (request.body && !headerValue(request.headers, "Content-Type"))
        request.headers.emplace_back("Content-Type", "application/json");
    if (options_.userAgent)
        request.headers = withHeader(request.headers, "User-Agent", *options_.userAgent);

    // Zero to ten inclusive makes eleven requests at most: the first one and ten redirects.
    for (int redirects = 0; redirects <= kMaxRedirects; ++redirects) {
        // Tested on every turn, so a redirect cannot lead to another scheme either.
        if (!isHttpUrl(uri))
            co_return Err(NetworkFailure("只支持 http 和 https 地址"));
        auto stream = send(uri, request);
        if (const auto answered = co_await stream->awaitHead(options_.timeout); !answered)
            co_return Err(answered.error());
        const auto target = redirectTargetOf(stream->head());
        if (!target)
            co_return stream;
        if (!mayLeadTo(uri, *target))
            co_return Err(NetworkFailure("拒绝访问本机地址", "redirected by " + hostOf(uri)));
        // This needs the head of the present answer, so it comes before the stream goes out of
        // scope at the end of the turn.
        request = redirected(std::move(request), stream->head(), *target);
        uri = *target;
    }
    co_return Err(describeHttpError(QNetworkReply::TooManyRedirectsError, "重定向次数过多", uri));
}

std::unique_ptr<HttpStream> VlHttpClient::send(const QString& uri, const HttpRequest& request)
{
    QNetworkRequest wire{QUrl(uri)};
    // If Qt followed redirects itself, the address checks and the removal of credentials in
    // `follow` would be skipped.
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);  // Qt cannot hold it back
    for (const auto& [name, value] : request.headers)
        wire.setRawHeader(headerBytes(name), headerBytes(value));

    auto manager = freeManager();
    // Any method other than POST and HEAD is sent as a GET, and a body is sent with POST only.
    QNetworkReply* reply = request.method == "POST"
                               ? manager->post(wire, request.body.value_or(QByteArray()))
                           : request.method == "HEAD" ? manager->head(wire)
                                                      : manager->get(wire);
    // The stream takes a share of the manager, and that share is what freeManager counts.
    return std::make_unique<HttpStream>(std::move(manager), reply, uri);
}

// A manager has six connections to a host, so six paused streams would block a seventh request.
// Each manager has a thread of its own: of those that a burst of requests left idle, one stays.
std::shared_ptr<QNetworkAccessManager> VlHttpClient::freeManager()
{
    constexpr long kConnections = 6;
    bool keptIdle = false;
    // A count of 1 means that only this list holds the manager. The exchange answers false for the
    // first idle one, which stays, and true for the others, which are erased.
    std::erase_if(managers_, [&](const auto& manager) {
        return manager.use_count() == 1 && std::exchange(keptIdle, true);
    });
    for (const auto& manager : managers_) {
        // The list's own share is subtracted: a count of 6 means five streams and room for one
        // more, a count of 7 means the manager is full.
        if (const long streams = manager.use_count() - 1; streams < kConnections)
            return manager;
    }
    return managers_.emplace_back(std::make_shared<QNetworkAccessManager>());
}

}  // namespace vl
