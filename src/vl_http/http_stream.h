#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_core/time.h"
#include "vl_http/http_headers.h"

#include <QNetworkReply>

#include <memory>

namespace vl {

struct HttpResponseHead {
    int statusCode = 0;
    QString finalUri;     // after redirects
    HttpHeaders headers;  // names in lower case; several values of one joined by ", "

    bool isSuccess() const { return statusCode / 100 == 2; }
    std::optional<QString> header(const QString& name) const { return headerValue(headers, name); }
    std::optional<QString> contentType() const { return header("content-type"); }
    std::optional<std::int64_t> contentLength() const;
    bool acceptsRanges() const;
};

// A response whose body is read piece by piece. The server is held back while nobody reads, and
// destroying the stream ends the request.
class HttpStream {
public:
    // `manager` made `reply`, and is kept for as long.
    HttpStream(std::shared_ptr<QNetworkAccessManager> manager, QNetworkReply* reply, QString uri);
    ~HttpStream();

    // For the client that opens the stream. `timeout` bounds connecting, then the answer, and then
    // every wait for more of the body.
    Task<Result<>> awaitHead(Duration timeout);

    const HttpResponseHead& head() const { return head_; }

    // The next piece, of at most a few MiB; empty at the end. A body that breaks off, or stops
    // coming for longer than the time-out, is a failure.
    Task<Result<QByteArray>> read();

    // What is left, but no more than `maxBytes`.
    Task<Result<QByteArray>> readUpTo(std::int64_t maxBytes);

private:
    bool isBroken() const;
    Failure brokenFailure() const;

    std::shared_ptr<QNetworkAccessManager> manager_;
    std::unique_ptr<QNetworkReply> reply_;
    HttpResponseHead head_;
    Duration patience_ = 15s;
};

// What the learner is told about an error of the connection to `uri`.
Failure describeHttpError(QNetworkReply::NetworkError error, const QString& detail,
                          const QString& uri);

// Whether the server answered, but not in HTTP as we can read it.
bool isHttpProtocolError(const Failure& failure);

// Whether the head of the answer, or more of its body, did not come in time.
bool isHttpTimeout(const Failure& failure);

}  // namespace vl
