/*
 * Parses the input as a UDP tracker's reply and reads peers from an accepted body.
 */
#include "vl_torrent/discovery/udp_tracker.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    if (const auto reply = vl::parseUdpTrackerReply(QByteArrayView(data, size)))
        vl::peersOfUdpAnnounce(reply->body);
    return 0;
}
