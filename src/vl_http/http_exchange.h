#pragma once

#include "vl_async/task.h"
#include "vl_http/http_headers.h"

#include <QStringList>

class QTcpSocket;

namespace vl {

struct HttpServerRequest {
    QString method;
    QString target;  // the path and the query, as sent
    HttpHeaders headers;
    QByteArray body;

    std::optional<QString> header(const QString& name) const { return headerValue(headers, name); }

    // Decoded: "/t/a%20b" is "t" and "a b".
    QStringList pathSegments() const;
};

// One request and its response. A handler that ends before the response is complete aborts the
// connection, so the client never takes a part for the whole. The body of an answer to HEAD is
// left out here.
class HttpExchange {
public:
    HttpExchange(QTcpSocket& socket, HttpServerRequest request)
        : socket_(socket), request_(std::move(request))
    {}

    const HttpServerRequest& request() const { return request_; }
    bool isHead() const { return request_.method == "HEAD"; }

    // A whole response at once.
    void respond(int status, const QByteArray& body = {}, const HttpHeaders& headers = {});

    // Sends the head. The response is complete with `length` bytes or, without one, at `finish`.
    void start(int status, const HttpHeaders& headers, std::optional<std::int64_t> length);

    // Sends the head for what the request asks of a resource of `length` bytes (200, 206 or 416),
    // and answers the range that remains to be written, if any.
    std::optional<ByteRange> startRanged(std::int64_t length, const QString& contentType);

    // Waits while the client is slower than we are.
    Task<> write(QByteArray bytes);

    void finish();

    bool headSent() const { return headSent_; }
    bool isComplete() const { return headSent_ && remaining_ == 0; }

private:
    void send(const QByteArray& bytes);

    QTcpSocket& socket_;
    HttpServerRequest request_;
    bool headSent_ = false;
    std::optional<std::int64_t> remaining_;  // absent while a body of unknown length is open
};

}  // namespace vl
