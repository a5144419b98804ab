#include "vl_http/loopback_server.h"

#include "vl_async/waiting.h"
#include "vl_core/bytes.h"
#include "vl_http/request_reader.h"

#include <QTcpSocket>

namespace vl {
namespace {

// Serves the requests of one socket in turn, and goes with it.
class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, LoopbackServer::Handler handler)
        : QObject(socket), socket_(*socket), handler_(std::move(handler))
    {
        socket->setReadBufferSize(64 * kKiB);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            scope_.cancel();
            socket_.deleteLater();
        });
        scope_.spawn(serve());
    }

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
            if (!exchange.isComplete() || !next->keepAlive)
                break;
        }
        socket_.disconnectFromHost();
    }

    Task<std::optional<RequestReader::Parsed>> nextRequest()
    {
        for (;;) {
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
    RequestReader reader_;
    Scope scope_;
};

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler))
{
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            new Connection(socket, handler_);
    });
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
