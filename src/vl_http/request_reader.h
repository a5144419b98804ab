#pragma once

#include "vl_http/http_exchange.h"

#include <http_parser.h>

#include <deque>

namespace vl {

// Turns the bytes of one connection into its requests.
class RequestReader {
public:
    struct Parsed {
        HttpServerRequest request;
        bool keepAlive;
    };

    RequestReader();
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

    // False once the bytes are not HTTP, or a request is too large.
    bool feed(QByteArrayView bytes);

    std::optional<Parsed> take();

private:
    static http_parser_settings settings();
    void complete();

    http_parser parser_{};
    QByteArray target_;
    std::vector<std::pair<QByteArray, QByteArray>> headers_;
    bool inValue_ = true;
    QByteArray body_;
    std::deque<Parsed> ready_;
};

}  // namespace vl
