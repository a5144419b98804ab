#pragma once

#include "vl_torrent/discovery/dht_client.h"
#include "vl_torrent/discovery/tracker_client.h"

namespace vl {

// The first peers of a magnet link, from its trackers and the DHT at once. It answers soon after
// any source has some, and with none when two tries have found nobody.
Task<std::vector<PeerAddress>> gatherPeers(DhtClient dht, QByteArray infoHash,
                                           TrackerClient trackerClient, QStringList trackers);

}  // namespace vl
