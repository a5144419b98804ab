/*
 * Decodes the input as cache metadata and encodes again whatever was accepted.
 */
#include "vl_netsource/cache/meta_json.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    if (const auto entry = vl::decodeMetaJson({data, static_cast<qsizetype>(size)}))
        vl::encodeMetaJson(*entry);
    return 0;
}
