#pragma once

#include "vl_http/loopback_server.h"
#include "vl_torrent/download/piece_store.h"

namespace vl {

// Serves a torrent's main file to the player over loopback HTTP while it downloads, at an address
// that cannot be guessed. Destroying it cuts off the open responses.
class TorrentStreamServer {
public:
    // Answers when these bytes of the file are stored. False ends the response short. A reader in
    // the background waits behind the player.
    using RangeWaiter =
        std::function<Task<bool>(std::int64_t start, std::int64_t length, bool background)>;

    // `store` must outlive the server.
    static Result<std::unique_ptr<TorrentStreamServer>> start(PieceStore& store,
                                                              RangeWaiter waiter);

    QString url() const;

private:
    TorrentStreamServer(PieceStore& store, RangeWaiter waiter);

    Task<> handle(HttpExchange* exchange);

    PieceStore& store_;
    RangeWaiter waiter_;
    QString token_;
    LoopbackServer server_;
};

// Where readers in the background (frame grabs, strips) ask for the file that the player reads at
// `address`, so that its own reads come first. Any other address is answered as it is.
QString backgroundReadingAddress(const QString& address);

}  // namespace vl
