/*
 * Parses the input as a reply from a DHT node.
 */
#include "vl_torrent/discovery/dht_client.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    vl::parseDhtReply(QByteArrayView(data, size));
    return 0;
}
