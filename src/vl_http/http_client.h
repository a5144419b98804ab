#pragma once

#include "vl_core/bytes.h"
#include "vl_core/json.h"
#include "vl_http/http_stream.h"

#include <vector>

namespace vl {

struct HttpRequest {
    QString method = "GET";
    HttpHeaders headers;
    std::optional<QByteArray> body;  // sent as JSON, unless the headers name a content type
};

struct HttpJsonResponse {
    int status = 0;
    QByteArray bytes;
    QString finalUri;

    bool isSuccess() const { return status / 100 == 2; }
    QString text() const { return QString::fromUtf8(bytes); }
    Json json() const { return parseJson(bytes); }
};

// Talks to remote servers, over http and https only, wherever they redirect, but never from an
// outside address to this machine (`mayLeadTo`). It keeps no cookies, retries nothing, and takes
// any number of requests at once. A failure is a NetworkFailure for the learner; a status is
// judged only where an operation says so. Cancelling a task ends its request.
class VlHttpClient {
public:
    struct Options {
        Duration timeout = 15s;  // for connecting, again for the response's head, and for every
                                 // pause in its body
        std::optional<QString> userAgent;  // replaces a caller's
    };

    struct Download {
        std::int64_t resumeOffset = 0;
        CancelCheck isCancelled;
        std::function<void(std::int64_t bytes, std::optional<std::int64_t> total)> onProgress;
        std::optional<std::int64_t> maxBytes;  // of the whole file
    };

    VlHttpClient() = default;
    explicit VlHttpClient(Options options) : options_(std::move(options)) {}

    // Answers once the head has come. The body is as the server has it, never inflated.
    Task<Result<std::unique_ptr<HttpStream>>> open(QString uri, HttpRequest request = {});

    // The whole answer, whatever its status. A body beyond `maxBytes` is a failure.
    Task<Result<HttpJsonResponse>> fetch(QString uri, HttpRequest request = {},
                                         std::int64_t maxBytes = 256 * kMiB);

    // A status of 400 or more is a failure. A body beyond `maxBytes` is cut, not refused.
    Task<Result<QByteArray>> getBytes(QString uri, std::int64_t maxBytes = 8 * kMiB);

    // By HEAD or, for a server that does not take it, by `probeRange`.
    Task<Result<HttpResponseHead>> head(QString uri);

    // The head of a request for the first byte.
    Task<Result<HttpResponseHead>> probeRange(QString uri, HttpHeaders headers = {});

    // The 64 KiB from `offset` on; fewer where the resource ends.
    Task<Result<QByteArray>> readRange(QString uri, std::int64_t offset);

    // Answers the bytes now in the file. What has been written stays, for a later resumption; a
    // server that cannot resume starts the file anew. A file that would grow beyond `maxBytes` is
    // not what was asked for: the download fails as soon as the answer says so, and the file is
    // removed.
    Task<Result<std::int64_t>> downloadTo(QString uri, QString file, Download download);

private:
    enum class Encoding { AsIs, MayBeCompressed };

    Task<Result<std::unique_ptr<HttpStream>>> follow(QString uri, HttpRequest request,
                                                     Encoding encoding);
    Task<Result<HttpResponseHead>> headOf(QString uri, HttpRequest request);
    std::unique_ptr<HttpStream> send(const QString& uri, const HttpRequest& request);
    std::shared_ptr<QNetworkAccessManager> freeManager();

    Options options_;
    std::vector<std::shared_ptr<QNetworkAccessManager>> managers_;
};

}  // namespace vl
