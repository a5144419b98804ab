#pragma once

#include "vl_core/result.h"
#include "vl_core/time.h"
#include "vl_http/http_exchange.h"

#include <QPointer>
#include <QTcpServer>

#include <functional>

namespace vl {

class LoopbackConnection;

// A small HTTP server on 127.0.0.1 that serves its connections side by side. A handler is
// cancelled when its client goes or the server closes; its exchange lives as long as it runs.
// Any program of the machine may connect, so a client that is slow to ask is not waited for.
class LoopbackServer {
public:
    using Handler = std::function<Task<>(HttpExchange*)>;

    struct Limits {
        // From the start of a connection, or the end of its last answer, to a whole request head.
        Duration headTime = 5s;
        // Held at once. A connection beyond them pushes out the one that has waited longest for
        // a request head, or is closed when every one is being answered.
        int connections = 64;
    };

    explicit LoopbackServer(Handler handler) : LoopbackServer(std::move(handler), Limits()) {}
    LoopbackServer(Handler handler, Limits limits);
    ~LoopbackServer();

    // On a port that the system chooses, unless one is given. Listening already is no failure.
    Result<> listen(quint16 port = 0);

    // Drops the open connections too.
    void close();

    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }

    // "http://127.0.0.1:<port>"
    QString baseUri() const;

private:
    void admit(QTcpSocket* socket);

    Handler handler_;
    Limits limits_;
    QTcpServer server_;
    std::vector<QPointer<LoopbackConnection>> connections_;
};

}  // namespace vl
