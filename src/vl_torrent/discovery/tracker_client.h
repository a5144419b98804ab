#pragma once

#include "vl_torrent/discovery/udp_tracker.h"

#include <QStringList>

namespace vl {

// The peers of an HTTP tracker's answer, in either of its forms.
std::vector<PeerAddress> parseTrackerAnswer(QByteArrayView body);

// Asks trackers for a torrent's peers, over HTTP(S) or UDP. An announce never fails: whatever goes
// wrong, it answers no peers. Cheap to copy; it must outlive its announces.
class TrackerClient {
public:
    explicit TrackerClient(Duration timeout = 8s) : timeout_(timeout) {}

    static QByteArray generatePeerId();

    const QByteArray& peerId() const { return peerId_; }

    // `left` is the number of bytes that are still missing.
    Task<std::vector<PeerAddress>> announce(QString tracker, QByteArray infoHash,
                                            std::int64_t left) const;

    // One announce for each tracker, none of them started yet.
    std::vector<Task<std::vector<PeerAddress>>>
    announceAll(const QStringList& trackers, const QByteArray& infoHash, std::int64_t left) const;

private:
    Duration timeout_;
    QByteArray peerId_ = generatePeerId();
};

}  // namespace vl
