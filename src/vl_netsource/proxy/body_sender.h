#pragma once

#include "vl_netsource/cache/file_pieces.h"
#include "vl_netsource/proxy/title.h"

#include <functional>

namespace vl {

// Sends a body from files and transfers. The head goes out with the first byte, so that a failure
// before that can still be answered with a status.
class BodySender {
public:
    BodySender(HttpExchange* exchange, int status, HttpHeaders headers,
               std::optional<std::int64_t> length)
        : exchange_(exchange), status_(status), headers_(std::move(headers)), length_(length)
    {}

    std::int64_t sent() const { return sent_; }

    // Runs `hook` once, just before the head goes out, so that it may still be told anew.
    void beforeHead(std::function<void()> hook) { beforeHead_ = std::move(hook); }
    void retell(const QString& name, const QString& value, std::optional<std::int64_t> length)
    {
        headers_ = withHeader(std::move(headers_), name, value);
        length_ = length;
    }

    // False when the file does not hold all of the piece.
    Task<bool> send(FilePiece piece);

    // Sends `wanted` of the transfer's bytes as they come. False when it breaks off first.
    Task<bool> follow(std::shared_ptr<Transfer> transfer, ByteSpan wanted);

private:
    Task<> write(QByteArray bytes);

    HttpExchange* exchange_;
    int status_;
    HttpHeaders headers_;
    std::optional<std::int64_t> length_;
    std::function<void()> beforeHead_;
    std::int64_t sent_ = 0;
};

// What the request asks of `total` bytes: all of them, without a usable range.
ByteSpan requestedSpan(const HttpExchange& exchange, std::int64_t total);
HttpHeaders rangeHeaders(ByteSpan span, std::int64_t total);

// Answers with `piece` as the whole resource, ranges included. False, with nothing sent, when it
// cannot be read.
Task<bool> serveFilePiece(HttpExchange* exchange, FilePiece piece);

}  // namespace vl
