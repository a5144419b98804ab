/*
 * Turns a network reply into coroutine reads, and its errors into failures with a message in
 * Chinese. awaitHead() comes first: it fills head_ and sets patience_, which read() and readUpTo()
 * then rely on. Each wait pairs a promise with a timer, and either a signal of the reply or the
 * timer resolves it. Time-outs noticed here and protocol errors carry a fixed cause, by which the
 * predicates at the end know them.
 */
#include "vl_http/http_stream.h"

#include "vl_async/waiting.h"
#include "vl_core/bytes.h"
#include "vl_core/url.h"

#include <QTimer>

namespace vl {
namespace {

constexpr qint64 kReadBuffer = 4 * kMiB;  // with less, the reading thread mostly waits for ours
constexpr QLatin1StringView kProtocolError("protocol error");
constexpr QLatin1StringView kTimedOut("no answer in time");
constexpr QLatin1StringView kStalled("the body stopped coming");

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

}  // namespace

std::optional<std::int64_t> HttpResponseHead::contentLength() const
{
    bool isNumber = false;
    // A missing header becomes an empty string, which is no number. So "12a", "-5" and the joined
    // "5, 5" give nullopt, while "0" gives 0.
    const std::int64_t length = header("content-length").value_or(QString()).toLongLong(&isNumber);
    return isNumber && length >= 0 ? std::optional(length) : std::nullopt;
}

bool HttpResponseHead::acceptsRanges() const
{
    return header("accept-ranges").value_or(QString()).toLower() == "bytes";
}

HttpStream::HttpStream(std::shared_ptr<QNetworkAccessManager> manager, QNetworkReply* reply,
                       QString uri)
    : manager_(std::move(manager)), reply_(reply), head_{.finalUri = std::move(uri)}
{
    reply_->setReadBufferSize(kReadBuffer);
}

// A reply that has failed is over: aborting it would report a second error, which Qt refuses
// with a warning. Its error comes just before its end, so that window is short but real.
HttpStream::~HttpStream()
{
    if (!reply_->isFinished() && reply_->error() == QNetworkReply::NoError)
        reply_->abort();
}

Task<Result<>> HttpStream::awaitHead(Duration timeout)
{
    const Promise<bool> inTime;
    // Declared after inTime and the context of the connections below, so it is destroyed first and
    // cuts the callbacks that refer to inTime.
    QTimer limit;
    limit.callOnTimeout([&] { inTime.resolve(false); });
    limit.start(ceil<std::chrono::milliseconds>(timeout));
    // Sending the request restarts the timer: with 15 s, an answer 10 s after a connect of 10 s is
    // still in time.
    QObject::connect(reply_.get(), &QNetworkReply::requestSent, &limit,
                     qOverload<>(&QTimer::start));
    QObject::connect(reply_.get(), &QNetworkReply::metaDataChanged, &limit,
                     [&] { inTime.resolve(true); });
    QObject::connect(reply_.get(), &QNetworkReply::finished, &limit, [&] { inTime.resolve(true); });
    if (!reply_->isFinished() && !co_await inTime.future())
        co_return Err(describeHttpError(QNetworkReply::TimeoutError, kTimedOut, head_.finalUri));
    patience_ = timeout;

    head_.statusCode = statusOf(*reply_);
    if (head_.statusCode == 0)
        co_return Err(brokenFailure());
    // Qt keeps repeated Set-Cookie values apart by a newline; "a" and "b" become "a, b".
    for (const auto& [name, value] : reply_->rawHeaderPairs())
        head_.headers.append(
            {QString::fromLatin1(name).toLower(), QString::fromUtf8(value).replace('\n', ", ")});
    co_return Ok();
}

Task<Result<QByteArray>> HttpStream::read()
{
    // Bytes still buffered are handed out even when the reply has finished. The timer is new in
    // each round, so the time-out limits one silence and not the whole body.
    while (reply_->bytesAvailable() == 0 && !reply_->isFinished()) {
        const Promise<bool> news;
        QTimer limit;
        limit.setSingleShot(true);
        limit.callOnTimeout([&] { news.resolve(false); });
        QObject::connect(reply_.get(), &QNetworkReply::readyRead, &limit,
                         [&] { news.resolve(true); });
        QObject::connect(reply_.get(), &QNetworkReply::finished, &limit,
                         [&] { news.resolve(true); });
        limit.start(ceil<std::chrono::milliseconds>(patience_));
        if (!co_await news.future())
            co_return Err(describeHttpError(QNetworkReply::TimeoutError, kStalled, head_.finalUri));
    }
    QByteArray piece = reply_->read(std::min(reply_->bytesAvailable(), kReadBuffer));
    // What came before a break is given out first; the failure follows once nothing is left.
    if (piece.isEmpty() && isBroken())
        co_return Err(brokenFailure());
    co_return piece;
}

Task<Result<QByteArray>> HttpStream::readUpTo(std::int64_t maxBytes)
{
    // With a maximum of 10 and pieces of 6 and 8 bytes, this takes 6 and then 4; the other 4 are
    // dropped, not kept for a later read(). A failure on the way discards what was gathered.
    QByteArray bytes;
    while (bytes.size() < maxBytes) {
        const auto piece = co_await read();
        if (!piece)
            co_return piece;
        if (piece->isEmpty())
            break;
        bytes += piece->left(maxBytes - bytes.size());
    }
    co_return bytes;
}

// Qt reports a status of 400 or more as an error too, but such a body has arrived whole.
bool HttpStream::isBroken() const
{
    // Qt numbers connection errors up to UnknownNetworkError (99) and content errors from 201. A
    // 404 with ContentNotFoundError (203) is not broken, but a 404 with RemoteHostClosedError (2)
    // is.
    const QNetworkReply::NetworkError error = reply_->error();
    return error != QNetworkReply::NoError
           && (head_.statusCode < 400 || error <= QNetworkReply::UnknownNetworkError);
}

Failure HttpStream::brokenFailure() const
{
    // Qt's text may quote the address, and with it a credential.
    const QString detail =
        reply_->errorString().replace(reply_->url().toString(), hostOf(head_.finalUri));
    return describeHttpError(reply_->error(), detail, head_.finalUri);
}

Failure describeHttpError(QNetworkReply::NetworkError error, const QString& detail,
                          const QString& uri)
{
    const QString host = hostOf(uri);
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return NetworkFailure("找不到这个地址对应的服务器（" + host + "）", detail);
    case QNetworkReply::ConnectionRefusedError:
        return NetworkFailure("服务器拒绝了连接（" + host + "）", detail);
    case QNetworkReply::TimeoutError:
        return NetworkFailure("连接超时（" + host + "），可能是网络不通或对方响应太慢", detail);
    case QNetworkReply::SslHandshakeFailedError:
        return NetworkFailure("安全连接失败（" + host + "）：SslHandshakeFailedError", detail);
    // The cause is the marker that isHttpProtocolError() compares, so the detail moves into the
    // message.
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
        return NetworkFailure("请求 " + host + " 失败：" + detail, kProtocolError);
    default:
        // Codes below ContentAccessDenied (201) concern the connection or a proxy; from there on
        // the server's answer is the trouble.
        if (error < QNetworkReply::ContentAccessDenied)
            return NetworkFailure("网络连接失败（" + host + "）：" + detail, detail);
        return NetworkFailure("请求 " + host + " 失败", detail);
    }
}

bool isHttpProtocolError(const Failure& failure)
{
    return failure.cause == kProtocolError;
}

bool isHttpTimeout(const Failure& failure)
{
    return failure.cause == kTimedOut || failure.cause == kStalled;
}

}  // namespace vl
