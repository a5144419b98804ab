/*
 * Walks the size-and-type headers of MP4 boxes. decodeBox reads one header and turns it into
 * positions, forEachChild steps from box to box by those positions, and child keeps the first hit
 * of such a walk. The data handed out are views into the caller's buffer, so that buffer must
 * outlive them.
 */
#include "vl_core/mp4_box.h"

namespace vl::mp4 {
namespace {

constexpr std::uint64_t kSizeIsRest = 0;
constexpr std::uint64_t kLargeSizeFollows = 1;

}  // namespace

std::optional<Box> decodeBox(QByteArrayView bytes, std::int64_t position, std::int64_t limit)
{
    ByteReader reader(bytes);
    const auto rest = static_cast<std::uint64_t>(limit - position);
    std::uint64_t size = reader.u32be();
    const QByteArrayView type = reader.bytes(4);
    // The 64-bit size stands behind the type, so the type has to be read first.
    if (size == kLargeSizeFollows)
        size = reader.u64be();
    else if (size == kSizeIsRest)
        size = rest;
    // A size smaller than its own header is damage; accepting it could keep forEachChild from
    // moving forward.
    if (!reader.ok() || std::cmp_less(size, reader.position()))
        return std::nullopt;
    // A box that claims more than is left is cut at `limit`. With 1000 bytes, a box of size 24 at
    // position 100 has its data from 108 to 124.
    return Box{.type = type,
               .dataStart = position + reader.position(),
               .end = position + static_cast<std::int64_t>(std::min(size, rest))};
}

void forEachChild(QByteArrayView buffer, QByteArrayView type,
                  const std::function<void(QByteArrayView)>& visit)
{
    std::int64_t position = 0;
    while (const auto box = decodeBox(buffer.sliced(position), position, buffer.size())) {
        if (box->type == type)
            visit(buffer.sliced(box->dataStart, box->size()));
        position = box->end;
    }
}

QByteArrayView child(QByteArrayView buffer, QByteArrayView type)
{
    // The optional tells a first box without data from no box yet, so a later box cannot replace
    // an empty first one.
    std::optional<QByteArrayView> first;
    forEachChild(buffer, type, [&](QByteArrayView data) { first = first.value_or(data); });
    return first.value_or(QByteArrayView());
}

std::uint32_t numberAfterDates(QByteArrayView header)
{
    ByteReader reader(header);
    // After the version byte come 3 bytes of flags and two dates: 3 + 2 * 4 = 11 bytes for version
    // 0, else 3 + 2 * 8 = 19.
    reader.skip(reader.u8() == 0 ? 11 : 19);
    return reader.u32be();
}

}  // namespace vl::mp4
