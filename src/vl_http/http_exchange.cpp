/*
 * Writes one HTTP response to a socket and keeps track of how much of its body is still owed.
 * `start` sends the head and fixes the framing, by a declared length or in chunks; `write` and
 * `finish` then follow that choice. `remaining_` carries the state between them: a number counts
 * down to completion, while no number means that chunks are open until `finish`.
 */
#include "vl_http/http_exchange.h"

#include "vl_async/waiting.h"
#include "vl_core/bytes.h"
#include "vl_core/url.h"

#include <QTcpSocket>

#include <http_parser.h>

namespace vl {
namespace {

constexpr qint64 kWriteBuffer = 1 * kMiB;

// How the body is framed is decided here alone, whatever headers a relay passes on.
bool isFramingHeader(const QString& name)
{
    static const QStringList kNames{"content-length", "transfer-encoding", "connection",
                                    "keep-alive"};
    return kNames.contains(name, Qt::CaseInsensitive);
}

}  // namespace

QStringList HttpServerRequest::pathSegments() const
{
    // Splitting comes before decoding, so an encoded slash stays inside its segment: "/a%2Fb" is
    // the single segment "a/b".
    QStringList segments = target.section('?', 0, 0).split('/', Qt::SkipEmptyParts);
    for (QString& segment : segments)
        segment = percentDecode(segment);
    return segments;
}

void HttpExchange::respond(int status, const QByteArray& body, const HttpHeaders& headers)
{
    start(status, headers, body.size());
    send(body);
}

void HttpExchange::start(int status, const HttpHeaders& headers, std::optional<std::int64_t> length)
{
    const bool isKnown =
        status >= HTTP_STATUS_CONTINUE && status <= HTTP_STATUS_NETWORK_AUTHENTICATION_REQUIRED;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' '
                      + (isKnown ? http_status_str(static_cast<http_status>(status)) : "") + "\r\n";
    for (const auto& [name, value] : headers) {
        if (!isFramingHeader(name))
            head += headerBytes(name) + ": " + headerBytes(value) + "\r\n";
    }
    head += length ? "Content-Length: " + QByteArray::number(qint64{*length})
                   : "Transfer-Encoding: chunked";
    socket_.write(head + "\r\n\r\n");
    headSent_ = true;
    // With nothing owed, an answer to HEAD is complete at once and `send` drops its body, although
    // the head still states the real length.
    remaining_ = isHead() ? 0 : length;
}

std::optional<ByteRange> HttpExchange::startRanged(std::int64_t length, const QString& contentType)
{
    const auto asked = parseRange(request_.header("range"), length);
    const ByteRange range = asked.value_or(ByteRange{0, length - 1});
    if (!range.isSatisfiable()) {
        respond(416, {}, {{"content-range", QString("bytes */%1").arg(length)}});
        return std::nullopt;
    }
    HttpHeaders headers{{"accept-ranges", "bytes"}, {"content-type", contentType}};
    if (asked)
        headers.append({"content-range",
                        QString("bytes %1-%2/%3").arg(range.first).arg(range.last).arg(length)});
    start(asked ? 206 : 200, headers, range.size());
    return isHead() ? std::nullopt : std::optional(range);
}

Task<> HttpExchange::write(QByteArray bytes)
{
    send(bytes);
    co_await until(&socket_, &QTcpSocket::bytesWritten,
                   [this] { return socket_.bytesToWrite() < kWriteBuffer; });
}

void HttpExchange::finish()
{
    // Ends chunked bodies only. A body of declared length that fell short stays incomplete, and a
    // second call does nothing because `remaining_` is then 0.
    if (headSent_ && !remaining_) {
        socket_.write("0\r\n\r\n");
        remaining_ = 0;
    }
}

void HttpExchange::send(const QByteArray& bytes)
{
    if (remaining_) {
        // Bytes beyond the declared length are cut, since the client would take them for the start
        // of another response.
        const QByteArray wanted = bytes.left(*remaining_);
        *remaining_ -= wanted.size();
        socket_.write(wanted);
    } else if (!bytes.isEmpty()) {
        // Each chunk is led by its size in hexadecimal, 300 bytes by "12c". An empty chunk would
        // end the body, so empty input is skipped.
        socket_.write(QByteArray::number(bytes.size(), 16) + "\r\n");
        socket_.write(bytes);
        socket_.write("\r\n");
    }
}

}  // namespace vl
