#pragma once

#include "vl_core/result.h"
#include "vl_http/http_exchange.h"

#include <QTcpServer>

#include <functional>

namespace vl {

// A small HTTP server on 127.0.0.1 that serves its connections side by side. A handler is
// cancelled when its client goes or the server closes; its exchange lives as long as it runs.
class LoopbackServer {
public:
    using Handler = std::function<Task<>(HttpExchange*)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer() { close(); }

    // On a port that the system chooses, unless one is given. Listening already is no failure.
    Result<> listen(quint16 port = 0);

    // Drops the open connections too.
    void close();

    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }

    // "http://127.0.0.1:<port>"
    QString baseUri() const;

private:
    Handler handler_;
    QTcpServer server_;
};

}  // namespace vl
