#include "vl_torrent/download/peer_connection.h"

#include "vl_async/waiting.h"
#include "vl_platform/sockets.h"

#include <QNetworkProxy>

namespace vl {
namespace {

// We send little, so a peer that leaves this much unread is not listening.
constexpr std::int64_t kMaxUnsentBytes = 1 * kMiB;

}  // namespace

PeerConnection::PeerConnection()
{
    socket_.setProxy(QNetworkProxy::NoProxy);
    socket_.setReadBufferSize(PeerMessage::kMaxFrameBytes + kKiB);
    const auto wake = [this] { changed_.resolve(); };
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, wake);
    QObject::connect(&socket_, &QTcpSocket::stateChanged, &socket_, wake);

    // A peer that coalesces its writes holds back the rest of a block until we acknowledge the
    // start, and with so few requests in flight we have nothing to send that with.
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_,
                     [this] { acknowledgeAtOnce(socket_.socketDescriptor()); });
}

PeerConnection::~PeerConnection()
{
    close();
}

Task<bool> PeerConnection::open(PeerAddress peer, QByteArray infoHash, QByteArray peerId,
                                Duration connectTimeout)
{
    socket_.connectToHost(peer.host, static_cast<quint16>(peer.port));
    const auto isConnected = [this] { return socket_.state() == QTcpSocket::ConnectedState; };
    if (co_await withTimeout(waitUntil(isConnected), connectTimeout) != true)
        co_return false;
    socket_.setSocketOption(QTcpSocket::LowDelayOption, 1);
    socket_.write(encodeHandshake(infoHash, peerId));

    const auto hasReplied = [this] { return socket_.bytesAvailable() >= kHandshakeBytes; };
    if (co_await withTimeout(waitUntil(hasReplied), kReplyTimeout) != true
        || !handshakeMatches(socket_.read(kHandshakeBytes), infoHash))
        co_return false;
    send(PieceProtocol::extendedHandshake());
    co_return true;
}

Task<std::optional<PeerMessage>> PeerConnection::nextMessage()
{
    if (!co_await waitUntil([this] { return hasMessage(); }))
        co_return std::nullopt;
    co_return PeerMessage::read(socket_);
}

void PeerConnection::send(const PeerMessage& message)
{
    if (socket_.bytesToWrite() > kMaxUnsentBytes)
        close();
    if (socket_.state() == QTcpSocket::ConnectedState)
        socket_.write(message.encode());
}

void PeerConnection::close()
{
    socket_.abort();
}

Task<bool> PeerConnection::waitUntil(std::function<bool()> holds)
{
    while (!holds()) {
        if (socket_.state() == QTcpSocket::UnconnectedState)
            co_return false;
        changed_ = {};
        co_await changed_.future();
    }
    co_return true;
}

}  // namespace vl
