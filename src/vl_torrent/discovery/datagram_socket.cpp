#include "vl_torrent/discovery/datagram_socket.h"

#include "vl_async/waiting.h"

#include <QHostInfo>
#include <QNetworkProxy>

namespace vl {
namespace {

constexpr qint64 kMaxDatagramBytes = 65535;
constexpr qsizetype kMaxWaitingDatagrams = 64;

}  // namespace

Task<std::optional<QHostAddress>> resolveHost(QString host)
{
    QList<QHostAddress> addresses{QHostAddress(host)};
    if (addresses.front().isNull()) {
        const Promise<QList<QHostAddress>> found;
        QObject context;
        QHostInfo::lookupHost(host, &context,
                              [&](const QHostInfo& info) { found.resolve(info.addresses()); });
        addresses = co_await found.future();
    }
    const auto first =
        std::ranges::find(addresses, QAbstractSocket::IPv4Protocol, &QHostAddress::protocol);
    co_return first == addresses.end() ? std::nullopt : std::optional(*first);
}

DatagramSocket::DatagramSocket()
{
    socket_.setProxy(QNetworkProxy::NoProxy);
    socket_.bind(QHostAddress::AnyIPv4, 0);

    // Qt falls silent for good unless each signal is met with a read, even one that finds nothing.
    QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] {
        const QNetworkDatagram datagram = socket_.receiveDatagram(kMaxDatagramBytes);
        if (datagram.isValid() && received_.size() < kMaxWaitingDatagrams)
            received_.append(datagram);
    });
}

void DatagramSocket::send(const QByteArray& datagram, const QHostAddress& host, int port)
{
    socket_.writeDatagram(datagram, host, static_cast<quint16>(port));
}

Task<QByteArray> DatagramSocket::receive()
{
    co_return (co_await receiveWithSender()).data();
}

Task<QNetworkDatagram> DatagramSocket::receiveWithSender()
{
    co_await until(&socket_, &QUdpSocket::readyRead, [this] { return !received_.isEmpty(); });
    co_return received_.takeFirst();
}

}  // namespace vl
