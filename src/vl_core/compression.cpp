/*
 * Unpacks zlib or gzip data in bounded chunks and packs bytes into a zlib stream.
 */
#include "vl_core/compression.h"

#include <QScopeGuard>

#define ZLIB_CONST
#include <zlib.h>

#include <array>

namespace vl {

std::optional<QByteArray> inflateBytes(QByteArrayView compressed, qsizetype maxBytes)
{
    // Adding 32 to the window bits makes zlib tell the two formats apart by their header.
    constexpr int kZlibOrGzip = MAX_WBITS + 32;
    z_stream stream{};
    if (inflateInit2(&stream, kZlibOrGzip) != Z_OK)
        return std::nullopt;
    const auto release = qScopeGuard([&] { inflateEnd(&stream); });
    stream.next_in = reinterpret_cast<const Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    QByteArray inflated;
    std::array<char, 65536> chunk;
    int status = Z_OK;
    // Input that ends early leaves inflate without progress, so it returns Z_BUF_ERROR, which ends
    // the loop and counts as failure below.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        inflated.append(chunk.data(), static_cast<qsizetype>(chunk.size() - stream.avail_out));
        // Tested after each chunk, so the output outgrows the limit by at most 65,536 bytes before
        // it is given up.
        if (inflated.size() > maxBytes)
            return std::nullopt;
    }
    return status == Z_STREAM_END ? std::optional(inflated) : std::nullopt;
}

QByteArray deflateBytes(QByteArrayView bytes, int level)
{
    // The worst case for this input; compress2 then overwrites `size` with the length really used.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray deflated(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
              level);
    deflated.resize(static_cast<qsizetype>(size));
    deflated.squeeze();
    return deflated;
}

}  // namespace vl
