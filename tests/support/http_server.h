#pragma once

#include "vl_http/loopback_server.h"

#include <QHash>
#include <QNetworkProxy>

namespace vl::test {

// Stands in for a remote service on loopback. Routes are paths without the query; any other path
// is a file of the served folder, or 404.
class HttpServer {
public:
    HttpServer();

    QString url(const QString& path = {}) const { return baseUri_ + path; }
    quint16 port() const { return server_.port(); }

    void route(const QString& path, LoopbackServer::Handler handler)
    {
        routes_.emplace(path, std::move(handler));
    }
    void answer(const QString& path, const QByteArray& body, int status = 200,
                const HttpHeaders& headers = {});
    void redirect(const QString& path, const QString& location);

    // With ranges.
    void serveFolder(const QString& folder) { folder_ = folder; }

    const std::vector<HttpServerRequest>& requests() const { return requests_; }
    std::vector<HttpServerRequest> requestsFor(const QString& path) const;

    // From now on, connections are refused.
    void stop() { server_.close(); }

private:
    Task<> handle(HttpExchange* exchange);

    QHash<QString, LoopbackServer::Handler> routes_;
    QString folder_;
    std::vector<HttpServerRequest> requests_;
    QString baseUri_;
    LoopbackServer server_;
};

// An address at which nobody listens.
inline const QString kDeadAddress = "http://127.0.0.1:9";

// While it lives, Qt's HTTP clients in this process reach names such as "remote.test" through the
// HTTP proxy on `port`, so that a server on loopback can stand for an outside host.
class OutsideHosts {
public:
    explicit OutsideHosts(quint16 port);
    ~OutsideHosts();
    OutsideHosts(const OutsideHosts&) = delete;
    OutsideHosts& operator=(const OutsideHosts&) = delete;

private:
    QNetworkProxy before_;
};

}  // namespace vl::test
