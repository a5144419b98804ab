/*
 * Computes a movie hash for a local file or for an address on a server. Both ways learn the length
 * first, give up below 128 KiB, read a chunk from either end and leave the sum to movieHash().
 */
#include "vl_subtitle_online/movie_hash.h"

#include "vl_async/worker.h"
#include "vl_core/bytes.h"
#include "vl_subtitle_core/container_byte_source.h"

namespace vl {
namespace {

constexpr std::int64_t kChunk = 64 * kKiB;
constexpr std::int64_t kShortestFile = 2 * kChunk;

std::optional<QString> movieHash(std::int64_t length, const Result<QByteArray>& first,
                                 const Result<QByteArray>& last)
{
    // A short read gives no hash rather than a wrong one. Full chunks also guarantee that the
    // reader below meets only whole 8-byte words.
    if (!first || !last || first->size() != kChunk || last->size() != kChunk)
        return std::nullopt;
    const QByteArray ends = *first + *last;
    // Unsigned, so that the sum wraps at 64 bits, as the hash requires.
    auto sum = static_cast<quint64>(length);
    for (ByteReader words(ends); !words.atEnd();)
        sum += words.u64le();
    return QString("%1").arg(sum, 16, 16, QChar('0'));
}

}  // namespace

Task<std::optional<QString>> movieHashOfFile(QString path)
{
    co_return co_await runOnWorker([path]() -> std::optional<QString> {
        MediaFileByteSource file(path);
        const std::int64_t length = file.length().value_or(0);
        if (length < kShortestFile)
            return std::nullopt;
        return movieHash(length, file.read(0, kChunk), file.read(length - kChunk, kChunk));
    });
}

Task<std::optional<QString>> movieHashOfAddress(VlHttpClient* client, QString address)
{
    const auto head = co_await client->head(address);
    if (!head || !head->isSuccess())
        co_return std::nullopt;
    const auto range = parseContentRange(head->header("content-range"));
    // In a partial answer Content-Length counts only the part, so the total in Content-Range goes
    // first. If that total is unknown, the length becomes 0 and there is no hash.
    const std::int64_t length = (range ? range->total : head->contentLength()).value_or(0);
    if (length < kShortestFile)
        co_return std::nullopt;
    const auto first = co_await client->readRange(address, 0);
    const auto last = co_await client->readRange(address, length - kChunk);
    co_return movieHash(length, first, last);
}

}  // namespace vl
