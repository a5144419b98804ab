/*
 * Accepts local connections and runs a coroutine loop for each: read a request, give the handler
 * an exchange, repeat while the connection may stay open. LoopbackServer bounds their number and
 * uses waitingSince() to choose which to drop. Lifetimes hang on the socket: server_ owns it, it
 * owns its LoopbackConnection, and its disconnected signal cancels the handler and has both
 * deleted.
 */
#include "vl_http/loopback_server.h"

#include "vl_async/waiting.h"
#include "vl_core/bytes.h"
#include "vl_http/request_reader.h"

#include <QTcpSocket>

namespace vl {

// Serves the requests of one socket in turn, and goes with it.
class LoopbackConnection : public QObject {
public:
    LoopbackConnection(QTcpSocket* socket, LoopbackServer::Handler handler, Duration headTime)
        : QObject(socket), socket_(*socket), handler_(std::move(handler)), headTime_(headTime)
    {
        socket->setReadBufferSize(64 * kKiB);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            scope_.cancel();
            socket_.deleteLater();
        });
        scope_.spawn(serve());
    }

    // Since when it has waited for a request head; none while it answers one.
    std::optional<std::chrono::steady_clock::time_point> waitingSince() const
    {
        return waitingSince_;
    }

    bool isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void drop() { socket_.abort(); }

private:
    Task<> serve()
    {
        while (auto next = co_await nextRequest()) {
            HttpExchange exchange(socket_, std::move(next->request));
            try {
                co_await handler_(&exchange);
            } catch (const Abandoned&) {
                break;
            }
            // After an unfinished answer the client could not tell where the next one starts, so
            // the connection ends.
            if (!exchange.isComplete() || !next->keepAlive)
                break;
        }
        socket_.disconnectFromHost();
    }

    Task<std::optional<RequestReader::Parsed>> nextRequest()
    {
        waitingSince_ = std::chrono::steady_clock::now();
        // The limit runs until the request is complete, its body included. A time-out and
        // unreadable bytes both come out as nullopt, which ends serve().
        auto next = co_await withTimeout(readRequest(), headTime_);
        waitingSince_.reset();
        co_return next ? std::move(*next) : std::nullopt;
    }

    Task<std::optional<RequestReader::Parsed>> readRequest()
    {
        for (;;) {
            // One read may have brought several requests, so those already parsed go first;
            // waiting for new bytes would leave them unanswered.
            if (auto next = reader_.take())
                co_return next;
            co_await until(&socket_, &QTcpSocket::readyRead,
                           [this] { return socket_.bytesAvailable() > 0; });
            if (!reader_.feed(socket_.readAll()))
                co_return std::nullopt;
        }
    }

    QTcpSocket& socket_;
    LoopbackServer::Handler handler_;
    Duration headTime_;
    RequestReader reader_;
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;
    // Declared last, so it is destroyed before the members that serve() uses.
    Scope scope_;
};

LoopbackServer::LoopbackServer(Handler handler, Limits limits)
    : handler_(std::move(handler)), limits_(limits)
{
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            admit(socket);
    });
}

LoopbackServer::~LoopbackServer()
{
    close();
}

void LoopbackServer::admit(QTcpSocket* socket)
{
    // A dropped connection stays an object until its deferred deletion runs, so the socket's state
    // is asked as well as the pointer.
    std::erase_if(connections_, [](const QPointer<LoopbackConnection>& connection) {
        return !connection || !connection->isOpen();
    });
    if (std::ssize(connections_) >= limits_.connections) {
        // A busy connection counts as time_point::max(), so it is picked only when all are busy,
        // and then the newcomer is refused. Of two waiting since 10 s and 12 s, the first goes.
        // The limit must be at least 1, or there is no element to pick.
        const auto idlest = std::ranges::min_element(
            connections_, std::less(), [](const QPointer<LoopbackConnection>& connection) {
                return connection->waitingSince().value_or(
                    std::chrono::steady_clock::time_point::max());
            });
        if (!(*idlest)->waitingSince()) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        (*idlest)->drop();
        connections_.erase(idlest);
    }
    connections_.emplace_back(new LoopbackConnection(socket, handler_, limits_.headTime));
}

Result<> LoopbackServer::listen(quint16 port)
{
    if (!isListening() && !server_.listen(QHostAddress::LocalHost, port))
        return Err(NetworkFailure("无法启动本地转发服务", server_.errorString()));
    return Ok();
}

void LoopbackServer::close()
{
    server_.close();
    // abort() emits disconnected, which cancels the handler; deletion is deferred, so the pointers
    // in this list stay valid.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
        socket->flush();  // a short answer that has just been given still arrives
        socket->abort();
    }
}

QString LoopbackServer::baseUri() const
{
    return "http://127.0.0.1:" + QString::number(port());
}

}  // namespace vl
