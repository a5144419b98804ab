#include "vl_http/request_reader.h"

// The bytes of one connection, arriving in pieces cut where the input has a NUL.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    vl::RequestReader reader;
    for (const QByteArray& piece : QByteArray(data, static_cast<qsizetype>(size)).split('\0')) {
        if (!reader.feed(piece))
            break;
        while (const auto parsed = reader.take())
            parsed->request.pathSegments();
    }
    return 0;
}
