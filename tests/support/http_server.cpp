/*
 * Answers requests on loopback from a table of handlers, and otherwise from a folder on disk.
 * Fixed answers and redirects are entries in that same table, which is consulted after the request
 * has been recorded. A separate guard swaps the application's proxy and puts the old one back.
 */
#include "support/http_server.h"

#include "support/matchers.h"
#include "vl_core/url.h"

#include <QFile>
#include <QMimeDatabase>

namespace vl::test {

// The lambda holds this. As server_ is the last member, it is destroyed before the routes and
// requests that handle() uses.
HttpServer::HttpServer() : server_([this](HttpExchange* exchange) { return handle(exchange); })
{
    must(server_.listen());
    baseUri_ = server_.baseUri();
}

void HttpServer::answer(const QString& path, const QByteArray& body, int status,
                        const HttpHeaders& headers)
{
    route(path, [=](HttpExchange* exchange) -> Task<> {
        co_return exchange->respond(status, body, headers);
    });
}

void HttpServer::redirect(const QString& path, const QString& location)
{
    answer(path, {}, 302, {{"Location", location}});
}

std::vector<HttpServerRequest> HttpServer::requestsFor(const QString& path) const
{
    std::vector<HttpServerRequest> matching = requests_;
    std::erase_if(matching,
                  [&](const HttpServerRequest& request) { return pathOf(request.target) != path; });
    return matching;
}

Task<> HttpServer::handle(HttpExchange* exchange)
{
    // Recorded before the lookup, so that a request ending in 404 is counted too.
    requests_.push_back(exchange->request());
    const QString path = pathOf(exchange->request().target);
    if (const auto handler = routes_.value(path))
        co_return co_await handler(exchange);

    QFile file(folder_ + percentDecode(path));
    // With no folder set, the path alone would be opened from the root of the file system.
    if (folder_.isEmpty() || !file.open(QIODevice::ReadOnly))
        co_return exchange->respond(404, "not found\n");
    const QString type =
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    if (const auto range = exchange->startRanged(file.size(), type)) {
        for (file.seek(range->first); !exchange->isComplete();)
            co_await exchange->write(file.read(65536));
    }
}

// The old proxy is saved before the body replaces it, so nested guards unwind in order.
OutsideHosts::OutsideHosts(quint16 port) : before_(QNetworkProxy::applicationProxy())
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", port));
}

OutsideHosts::~OutsideHosts()
{
    QNetworkProxy::setApplicationProxy(before_);
}

}  // namespace vl::test
