/*
 * Looks for the first video PTS in the input as MPEG transport stream data.
 */
#include "vl_netsource/ads/mp2t_pts.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    vl::firstVideoPtsUs({data, static_cast<qsizetype>(size)});
    return 0;
}
