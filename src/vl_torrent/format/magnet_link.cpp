/*
 * Reads a magnet link into an info hash and a tracker list. The query items are walked once, and a
 * hash in hexadecimal or in base32 comes out as the same 20 bytes. Items that cannot be used are
 * skipped rather than failing the link, so a result may lack its hash.
 */
#include "vl_torrent/format/magnet_link.h"

#include "vl_core/url.h"

#include <QRegularExpression>

namespace vl {
namespace {

constexpr QStringView kInfoHashUrn = u"urn:btih:";
constexpr QStringView kBase32Digits = u"abcdefghijklmnopqrstuvwxyz234567";

QByteArray base32ToBytes(const QString& digits)
{
    QByteArray bytes;
    std::uint32_t gathered = 0;
    int bits = 0;
    for (const QChar digit : digits) {
        // Digits must come from the alphabet, which the pattern in infoHashOf ensures. "ba"
        // gathers 1, then 32 in 10 bits; dropping the low 2 gives the byte 8. Bits shifted out at
        // the top were written before.
        gathered = gathered << 5 | static_cast<std::uint32_t>(kBase32Digits.indexOf(digit));
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(gathered >> bits);
        }
    }
    return bytes;
}

std::optional<QByteArray> infoHashOf(const QString& urn)
{
    static const QRegularExpression kHex("^[0-9a-f]{40}$");
    static const QRegularExpression kBase32("^[a-z2-7]{32}$");

    if (!urn.startsWith(kInfoHashUrn, Qt::CaseInsensitive))
        return std::nullopt;
    const QString digits = urn.sliced(kInfoHashUrn.size()).trimmed().toLower();
    if (digits.contains(kHex))
        return QByteArray::fromHex(digits.toLatin1());
    if (digits.contains(kBase32))
        return base32ToBytes(digits);
    return std::nullopt;
}

}  // namespace

std::optional<MagnetLink> MagnetLink::parse(const QString& text)
{
    const QString uri = text.trimmed();
    if (!uri.startsWith(u"magnet:", Qt::CaseInsensitive))
        return std::nullopt;
    MagnetLink link;
    for (const auto& [name, untrimmed] : queryItemsOf(uri)) {
        const QString key = name.toLower();
        const QString value = untrimmed.trimmed();
        // An unusable hash leaves the field empty, so a later "xt" gets its turn; after a usable
        // one the rest are ignored.
        if (key == u"xt" && !link.infoHash)
            link.infoHash = infoHashOf(value);
        else if (key == u"tr" && (isHttpUrl(value) || schemeOf(value) == u"udp"))
            link.trackers.append(value);
    }
    link.trackers.removeDuplicates();
    return link;
}

}  // namespace vl
