/*
 * Hands the input to the subtitle unpacker and ignores the result.
 */
#include "vl_subtitle_online/subtitle_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    std::ignore = vl::unpackSubtitle(QByteArray(data, size), 2);
    return 0;
}
