#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <concepts>
#include <cstdint>

namespace vl {

// The one way through untrusted bytes. A read past the end answers zero or nothing, moves to the
// end and marks the reader as failed, so a parser reads a whole record and asks `ok` once.
// The bytes must outlive the reader and the views that it answers.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return remaining() == 0; }
    qsizetype position() const { return position_; }
    qsizetype remaining() const { return bytes_.size() - position_; }

    QByteArrayView bytes(std::int64_t count)
    {
        if (count < 0 || count > remaining()) {
            ok_ = false;
            position_ = bytes_.size();
            return {};
        }
        position_ += count;
        return bytes_.sliced(position_ - count, count);
    }

    QByteArrayView rest() { return bytes(remaining()); }
    void skip(std::int64_t count) { bytes(count); }

    std::uint8_t u8() { return bigEndian<std::uint8_t>(); }
    std::uint16_t u16be() { return bigEndian<std::uint16_t>(); }
    std::uint32_t u24be() { return static_cast<std::uint32_t>(unsignedBe(3)); }
    std::uint32_t u32be() { return bigEndian<std::uint32_t>(); }
    std::uint64_t u64be() { return bigEndian<std::uint64_t>(); }
    std::uint16_t u16le() { return littleEndian<std::uint16_t>(); }
    std::uint32_t u32le() { return littleEndian<std::uint32_t>(); }
    std::uint64_t u64le() { return littleEndian<std::uint64_t>(); }

    // A big-endian number of `width` bytes; of more than eight, the last eight count.
    std::uint64_t unsignedBe(std::int64_t width)
    {
        std::uint64_t value = 0;
        for (const char byte : bytes(width))
            value = value << 8 | static_cast<std::uint8_t>(byte);
        return value;
    }

private:
    template <class T>
    T bigEndian()
    {
        const QByteArrayView raw = bytes(sizeof(T));
        return raw.isEmpty() ? T{} : qFromBigEndian<T>(raw.data());
    }

    template <class T>
    T littleEndian()
    {
        const QByteArrayView raw = bytes(sizeof(T));
        return raw.isEmpty() ? T{} : qFromLittleEndian<T>(raw.data());
    }

    QByteArrayView bytes_;
    qsizetype position_ = 0;
    bool ok_ = true;
};

// appendBigEndian<std::uint32_t>(frame, length)
template <std::integral T>
void appendBigEndian(QByteArray& out, std::type_identity_t<T> value)
{
    out.resize(out.size() + qsizetype{sizeof(T)});
    qToBigEndian(value, out.data() + out.size() - sizeof(T));
}

template <std::integral T>
void appendLittleEndian(QByteArray& out, std::type_identity_t<T> value)
{
    out.resize(out.size() + qsizetype{sizeof(T)});
    qToLittleEndian(value, out.data() + out.size() - sizeof(T));
}

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;
constexpr std::int64_t kGiB = 1024 * kMiB;

constexpr std::uint32_t kFnvPrime = 0x01000193;

// The 32-bit FNV-1a hash. Pass an earlier answer as `hash` to go on from it.
constexpr std::uint32_t fnv1a32(QByteArrayView bytes, std::uint32_t hash = 0x811c9dc5)
{
    for (const char byte : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * kFnvPrime;
    return hash;
}

}  // namespace vl
