#pragma once

#include "vl_async/future.h"
#include "vl_core/time.h"
#include "vl_torrent/discovery/peer_address.h"
#include "vl_torrent/format/peer_wire.h"

#include <QTcpSocket>

namespace vl {

// An outgoing connection to one peer. One flow at a time may wait on it.
class PeerConnection {
public:
    // How long a peer may take to say what we cannot go on without.
    static constexpr Duration kReplyTimeout = 8s;

    PeerConnection();
    ~PeerConnection();

    // Connects, shakes hands and offers our extensions. False when the peer is out of reach or has
    // another torrent.
    Task<bool> open(PeerAddress peer, QByteArray infoHash, QByteArray peerId,
                    Duration connectTimeout);

    // Absent once the connection has ended or the peer has broken the framing.
    Task<std::optional<PeerMessage>> nextMessage();

    // Whether `nextMessage` would answer without waiting.
    bool hasMessage() { return socket_.isOpen() && PeerMessage::isReadable(socket_); }

    void send(const PeerMessage& message);
    void close();

private:
    // False when the connection ends first.
    Task<bool> waitUntil(std::function<bool()> holds);

    Promise<> changed_;
    QTcpSocket socket_;
};

}  // namespace vl
