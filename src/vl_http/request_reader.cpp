/*
 * Feeds bytes to http_parser, whose callbacks gather one request in target_, headers_ and body_
 * until complete() moves it to ready_. One feed() may complete no request or several, so callers
 * drain take() before they feed more. The callbacks reach their reader through parser_.data, which
 * ties the parser to this object's address.
 */
#include "vl_http/request_reader.h"

#include "vl_core/bytes.h"

namespace vl {
namespace {

constexpr qsizetype kMaxBody = 1 * kMiB;  // the parser itself bounds the head

RequestReader& readerOf(http_parser* parser)
{
    return *static_cast<RequestReader*>(parser->data);
}

}  // namespace

RequestReader::RequestReader()
{
    http_parser_init(&parser_, HTTP_REQUEST);
    parser_.data = this;
}

bool RequestReader::feed(QByteArrayView bytes)
{
    static const http_parser_settings kSettings = settings();
    // http_parser takes a call without bytes as the end of the stream, so that call is skipped. A
    // count below `size` means that parsing stopped early.
    const auto size = static_cast<size_t>(bytes.size());
    return size == 0
           || (http_parser_execute(&parser_, &kSettings, bytes.data(), size) == size
               && parser_.http_errno == HPE_OK);
}

std::optional<RequestReader::Parsed> RequestReader::take()
{
    if (ready_.empty())
        return std::nullopt;
    Parsed next = std::move(ready_.front());
    ready_.pop_front();
    return next;
}

// Any field may come in several pieces.
http_parser_settings RequestReader::settings()
{
    return {
        .on_url =
            [](http_parser* parser, const char* data, size_t size) {
                readerOf(parser).target_.append(QByteArrayView(data, size));
                return 0;
            },
        .on_header_field =
            [](http_parser* parser, const char* data, size_t size) {
                RequestReader& reader = readerOf(parser);
                // A name after a value opens a new pair, a name after a name continues it: the
                // names "Ho" and "st" and the value "x" make one pair.
                if (std::exchange(reader.inValue_, false))
                    reader.headers_.emplace_back();
                reader.headers_.back().first.append(QByteArrayView(data, size));
                return 0;
            },
        .on_header_value =
            [](http_parser* parser, const char* data, size_t size) {
                readerOf(parser).inValue_ = true;
                readerOf(parser).headers_.back().second.append(QByteArrayView(data, size));
                return 0;
            },
        .on_body =
            [](http_parser* parser, const char* data, size_t size) {
                // Exactly 1 MiB passes; one byte more returns 1, which stops the parser and makes
                // feed() answer false.
                return readerOf(parser).body_.append(QByteArrayView(data, size)).size() > kMaxBody
                           ? 1
                           : 0;
            },
        .on_message_complete =
            [](http_parser* parser) {
                readerOf(parser).complete();
                return 0;
            },
    };
}

void RequestReader::complete()
{
    HttpServerRequest request{.method = http_method_str(static_cast<http_method>(parser_.method)),
                              .target = QString::fromUtf8(std::exchange(target_, {})),
                              .body = std::exchange(body_, {})};
    for (const auto& [name, value] : std::exchange(headers_, {}))
        request.headers.append({QString::fromLatin1(name), QString::fromUtf8(value)});
    // Must be true while headers_ is empty, or the next name would go to back() of an empty list.
    inValue_ = true;
    ready_.push_back({std::move(request), http_should_keep_alive(&parser_) != 0});
}

}  // namespace vl
