#pragma once

#include "vl_async/task.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace vl {

// The first IPv4 address of `host`, which may be a name. Absent when it has none.
Task<std::optional<QHostAddress>> resolveHost(QString host);

// A UDP socket on a free port of every local IPv4 address. If it cannot be bound, nothing arrives.
class DatagramSocket {
public:
    DatagramSocket();

    void send(const QByteArray& datagram, const QHostAddress& host, int port);

    // The next datagram, from anybody. One flow at a time may wait.
    Task<QByteArray> receive();
    Task<QNetworkDatagram> receiveWithSender();

private:
    QList<QNetworkDatagram> received_;
    QUdpSocket socket_;
};

}  // namespace vl
