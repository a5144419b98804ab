/*
 * Builds the ids as plain text: a hash identifies the medium, and a track's id is the medium's id
 * with a slot name after it. The functions that recognise a track look for the same slot prefixes
 * that the builders write, so the two sides must agree.
 */
#include "vantrel_player/library/ids.h"

#include "vl_core/bytes.h"
#include "vl_core/time.h"

#include <QFile>
#include <QRegularExpression>

namespace vl {
namespace {

constexpr qint64 kFingerprintWindow = 64 * kKiB;

QString trackId(const QString& mediaId, const QString& slot)
{
    return "track_" + mediaId + '_' + slot;
}

}  // namespace

Result<QString> localMediaId(const QString& path)
{
    QFile file(path);
    std::uint32_t hash = 0;
    if (file.open(QIODevice::ReadOnly)) {
        hash = fnv1a32(file.read(kFingerprintWindow));
        // The second window continues the first one's hash. In a file of 100 KiB it starts at 36
        // KiB, so the bytes from 36 to 64 KiB count twice; a file of 64 KiB or less is read once.
        if (file.size() > kFingerprintWindow && file.seek(file.size() - kFingerprintWindow))
            hash = fnv1a32(file.read(kFingerprintWindow), hash);
    }
    if (file.error() != QFile::NoError)
        return Err(ParseFailure("打开媒体失败", file.errorString()));
    return QString("m_%1_%2").arg(file.size()).arg(hash, 0, 16);
}

QString onlineMediaId(const QString& address)
{
    // Hashing nothing gives the FNV start value. The loop goes on from there by UTF-16 units, not
    // by bytes.
    std::uint32_t hash = fnv1a32({});
    for (const QChar unit : address.trimmed())
        hash = (hash ^ unit.unicode()) * kFnvPrime;
    return "u_" + QString::number(hash, 16);
}

QString sidecarTrackId(const QString& mediaId)
{
    return trackId(mediaId, "sidecar");
}

QString embeddedTrackId(const QString& mediaId, int containerTrack)
{
    return trackId(mediaId, "embedded_" + QString::number(containerTrack));
}

bool isEmbeddedTrackId(const QString& mediaId, const QString& id)
{
    return id.startsWith(trackId(mediaId, "embedded_"));
}

QString hlsSubtitleTrackId(const QString& mediaId, const std::optional<QString>& language,
                           int index, bool hasEarlierNamesake)
{
    static const QRegularExpression kUnsafe("[^a-z0-9-]");
    QString key = language.value_or(QString()).trimmed().toLower().replace(kUnsafe, "_");
    // "pt_BR" gives the slot hls_pt_br, a second "en" at index 3 gives hls_en_r3, and no language
    // at index 2 gives hls_r2.
    if (key.isEmpty() || hasEarlierNamesake)
        key += QString(key.isEmpty() ? "r%1" : "_r%1").arg(index);
    return trackId(mediaId, "hls_" + key);
}

QString ocrTrackId(const QString& mediaId, std::optional<int> containerTrack)
{
    return trackId(mediaId, containerTrack ? "ocr_" + QString::number(*containerTrack) : "ocr");
}

std::optional<int> ocrSourceTrackNumber(const QString& trackId)
{
    bool isNumber = false;
    const int number = trackId.section("_ocr_", -1).toInt(&isNumber);
    // An id without the separator comes back whole from `section`, so a bare number would pass as
    // a track without the second test. The slot "ocr" has no number and gives nothing.
    return isNumber && trackId.contains("_ocr_") ? std::optional(number) : std::nullopt;
}

QString editedCopyTrackId(const QString& mediaId)
{
    return trackId(mediaId, "edited_" + QString::number(currentTime().time_since_epoch().count()));
}

bool isEditedCopyTrackId(const QString& mediaId, const QString& id)
{
    return id.startsWith(trackId(mediaId, "edited_"));
}

}  // namespace vl
