#include "vl_platform/charset_decoding.h"

// The bytes of a subtitle file, read, and written back in the encoding found.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    if (const auto text = vl::SubtitleTextReader::decode(QByteArrayView(data, size)))
        std::ignore = vl::encodeLikeSource(*text, text->text);
    return 0;
}
