/*
 * Packs entries into a ZIP archive without compressing them. Each entry's data goes into the
 * archive behind a local header, while a matching directory record with the header's offset is
 * gathered separately. The directory and the end record follow after the last entry. All entries
 * carry the time of the call.
 */
#include "vl_vocab/print/stored_zip.h"

#include "vl_core/bytes.h"

#include <QDateTime>

#include <zlib.h>

namespace vl {
namespace {

constexpr int kVersion = 20;
constexpr int kNamesInUtf8 = 0x0800;
constexpr int kStored = 0;

QByteArray u16(std::int64_t value)
{
    QByteArray bytes;
    appendLittleEndian<std::uint16_t>(bytes, std::uint16_t(value));
    return bytes;
}

QByteArray u32(std::int64_t value)
{
    // Low half first: 0x12345678 becomes 78 56 34 12.
    return u16(value) + u16(value >> 16);
}

QByteArray dosStamp(const QDateTime& moment)
{
    const QTime time = moment.time();
    const QDate date = moment.date();
    // Seconds are kept in steps of two and years count from 1980: 13:45:30 gives 26624 + 1440 + 15
    // = 28079.
    return u16(time.hour() * 2048 + time.minute() * 32 + time.second() / 2)
           + u16((date.year() - 1980) * 512 + date.month() * 32 + date.day());
}

std::uint32_t crcOf(const QByteArray& data)
{
    return std::uint32_t(
        crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), size_t(data.size())));
}

}  // namespace

QByteArray zipStored(const std::vector<ZipEntry>& entries)
{
    const QByteArray stamp = dosStamp(QDateTime::currentDateTime());
    QByteArray archive;
    QByteArray directory;
    for (const auto& [entryName, data] : entries) {
        const QByteArray name = entryName.toUtf8();
        // These fields are the same in the local header and the directory record. The size stands
        // twice because stored data is as long packed as unpacked.
        const QByteArray description = u16(kVersion) + u16(kNamesInUtf8) + u16(kStored) + stamp
                                       + u32(crcOf(data)) + u32(data.size()) + u32(data.size())
                                       + u16(name.size()) + u16(/*extra field*/ 0);
        // This must come before the archive grows: its size now is the offset of the local header
        // written next.
        directory += "PK\x01\x02" + u16(kVersion) + description + u16(/*comment*/ 0)
                     + u16(/*disk*/ 0) + u16(/*internal attributes*/ 0)
                     + u32(/*external attributes*/ 0) + u32(archive.size()) + name;
        archive += "PK\x03\x04" + description + name + data;
    }
    const QByteArray count = u16(std::ssize(entries));
    // The right side is worked out before anything is appended, so archive.size() is where the
    // directory starts.
    archive += directory + "PK\x05\x06" + u16(/*disk*/ 0) + u16(/*the directory's disk*/ 0) + count
               + count + u32(directory.size()) + u32(archive.size()) + u16(/*comment*/ 0);
    return archive;
}

}  // namespace vl
