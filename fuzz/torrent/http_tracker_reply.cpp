/*
 * Parses the input as an HTTP tracker's answer.
 */
#include "vl_torrent/discovery/tracker_client.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    vl::parseTrackerAnswer(QByteArrayView(data, size));
    return 0;
}
