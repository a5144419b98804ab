/*
 * Opens a title's remote addresses, and either reads one whole as text or passes it on to a
 * player. Both ways start in Upstream::open(), which checks the address and adds the title's
 * headers. Its task goes unawaited to textOf() or pipe(), so a refused address and a network
 * failure reach them as the same kind of error.
 */
#include "vl_netsource/proxy/upstream.h"

#include "vl_async/worker.h"
#include "vl_core/url.h"

namespace vl {
namespace {

constexpr std::int64_t kMaxTextBytes = 32 * kMiB;

// A coroutine only so that a refusal has the type of an opened stream: whoever awaits it gets an
// ordinary error, and no request is sent.
Task<Result<std::unique_ptr<HttpStream>>> refusedAsLocal(QString uri)
{
    co_return Err(NetworkFailure("拒绝访问本机地址", "named by a remote playlist: " + uri));
}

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
    // The decoding of up to 32 MiB runs on a worker, which gets its own copy of the bytes.
    co_return FetchedText{
        co_await runOnWorker([bytes = *bytes] { return QString::fromUtf8(bytes); }), base};
}

Task<> pipe(Task<Result<std::unique_ptr<HttpStream>>> opening, HttpExchange* exchange)
{
    const auto stream = co_await opening;
    if (!stream)
        co_return respondUpstreamFailure(*exchange);
    // Its own "accept-ranges" alone: a player told of ranges that the server ignores seeks
    // without end.
    const HttpResponseHead& head = (*stream)->head();
    exchange->start(head.statusCode, head.headers, head.contentLength());
    // An empty piece marks the end of the body. A failed read ends the loop without finish(), so a
    // body that was cut short is not passed off as complete.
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
    // Checked before the client is touched; fetchText() and relay() both come through here.
    if (!mayLeadTo(origin, uri))
        return refusedAsLocal(uri);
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
