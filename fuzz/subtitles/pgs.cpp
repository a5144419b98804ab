/*
 * Feeds the input to the PGS decoder whole, then its second half as a later block, and finishes.
 */
#include "vl_subtitle_core/pgs/pgs_decoder.h"

using namespace std::chrono_literals;

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    vl::PgsDecoder decoder([](const vl::PgsBitmapFrame&) {});
    decoder.addBlock(1s, QByteArrayView(data, size));
    // Of 9 bytes this passes the last 5.
    decoder.addBlock(2s, QByteArrayView(data, size).sliced(size / 2));
    decoder.finish(3s);
    return 0;
}
