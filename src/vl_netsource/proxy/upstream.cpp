#include "vl_netsource/proxy/upstream.h"

#include "vl_async/worker.h"

namespace vl {
namespace {

constexpr std::int64_t kMaxTextBytes = 32 * kMiB;

Task<Result<FetchedText>> textOf(Task<Result<std::unique_ptr<HttpStream>>> opening)
{
    const auto stream = co_await opening;
    if (!stream)
        co_return Err(stream.error());
    if (const int status = (*stream)->head().statusCode; status != 200)
        co_return Err(NetworkFailure(QString("manifest %1").arg(status)));
    const auto bytes = co_await (*stream)->readUpTo(kMaxTextBytes);
    if (!bytes)
        co_return Err(bytes.error());
    const QString base = (*stream)->head().finalUri;
    co_return FetchedText{
        co_await runOnWorker([bytes = *bytes] { return QString::fromUtf8(bytes); }), base};
}

Task<> pipe(Task<Result<std::unique_ptr<HttpStream>>> opening, HttpExchange* exchange)
{
    const auto stream = co_await opening;
    if (!stream)
        co_return respondUpstreamFailure(*exchange);
    const HttpResponseHead& head = (*stream)->head();
    exchange->start(
        head.statusCode,
        withHeader(head.headers, "accept-ranges", head.header("accept-ranges").value_or("bytes")),
        head.contentLength());
    while (const auto piece = co_await (*stream)->read()) {
        if (piece->isEmpty())
            co_return exchange->finish();
        co_await exchange->write(*piece);
    }
}

}  // namespace

Task<Result<std::unique_ptr<HttpStream>>> Upstream::open(QString uri, std::optional<QString> range,
                                                         QString method) const
{
    return client->open(std::move(uri),
                        {.method = std::move(method),
                         .headers = range ? withHeader(headers, "Range", *range) : headers});
}

Task<Result<FetchedText>> Upstream::fetchText(QString uri) const
{
    return textOf(open(std::move(uri)));
}

Task<> Upstream::relay(HttpExchange* exchange, QString uri) const
{
    return pipe(open(std::move(uri), exchange->request().header("range"),
                     exchange->isHead() ? "HEAD" : "GET"),
                exchange);
}

void respondNotFound(HttpExchange& exchange)
{
    exchange.respond(404, "not found\n");
}

void respondUpstreamFailure(HttpExchange& exchange, const QByteArray& reason)
{
    if (!exchange.headSent())
        exchange.respond(502, reason + '\n');
}

}  // namespace vl
