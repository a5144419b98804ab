/*
 * Runs the input through readContainer, where the .mkv name selects the extractor.
 */
#include "read_container.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    readContainer("film.mkv", QByteArrayView(data, size));
    return 0;
}
