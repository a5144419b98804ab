#pragma once

#include "vl_http/http_client.h"
#include "vl_http/http_exchange.h"

namespace vl {

struct FetchedText {
    QString text;
    QString base;  // the address after redirects
};

// The remote side of a title: every request carries the title's headers. What the title's
// playlists name is fetched only where its `origin` may lead (`mayLeadTo`).
struct Upstream {
    VlHttpClient* client;
    HttpHeaders headers;
    QString origin;  // the address that the title was given as

    Task<Result<std::unique_ptr<HttpStream>>> open(QString uri, std::optional<QString> range = {},
                                                   QString method = "GET") const;

    // Any status but 200 is a failure.
    Task<Result<FetchedText>> fetchText(QString uri) const;

    // Answers the player with what `uri` answers to the same method and range.
    Task<> relay(HttpExchange* exchange, QString uri) const;
};

void respondNotFound(HttpExchange& exchange);

// 502. Once the head is out it does nothing: ending the handler then aborts the connection.
void respondUpstreamFailure(HttpExchange& exchange, const QByteArray& reason = "upstream failed");

}  // namespace vl
