/*
 * Parses the text as a master playlist, then strips its ads and lists the segments of what
 * remains.
 */
#include "vl_netsource/hls/hls_playlist.h"

#include "vl_netsource/ads/hls_ad_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const QString text = QString::fromUtf8(data, static_cast<qsizetype>(size));
    vl::parseHlsMasterVariants("http://a.test/", text);
    vl::hlsSegmentsOf("http://a.test/", vl::stripHlsAds({1, 2}, text).text);
    return 0;
}
