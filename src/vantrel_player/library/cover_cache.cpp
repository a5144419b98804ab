/*
 * Keeps each recent medium's cover as a JPEG named by the SHA-1 of its id, with a small text file
 * beside it for the position. The second path is built from the first, so writing and deleting
 * meet the same pair.
 */
#include "vantrel_player/library/cover_cache.h"

#include "vl_platform/files.h"

#include <QCryptographicHash>
#include <QDir>

namespace vl {

QString recentCoverPath(const QString& folder, const QString& mediaId)
{
    return folder + '/'
           + QCryptographicHash::hash(mediaId.toUtf8(), QCryptographicHash::Sha1).toHex() + ".jpg";
}

QString recentCoverPositionPath(const QString& folder, const QString& mediaId)
{
    return recentCoverPath(folder, mediaId) + ".pos";
}

void writeRecentCover(const QString& folder, const QString& mediaId, const QByteArray& jpeg,
                      std::int64_t seconds)
{
    // The position is written only once the picture has been, so a failed picture is not given a
    // new position. An empty picture writes neither.
    if (!jpeg.isEmpty() && QDir().mkpath(folder)
        && writeFileAtomically(recentCoverPath(folder, mediaId), jpeg))
        writeFileAtomically(recentCoverPositionPath(folder, mediaId),
                            QByteArray::number(qint64{seconds}));
}

void saveRecentCoverFrame(const QString& folder, const QString& mediaId, const QByteArray& jpeg,
                          Duration position)
{
    writeRecentCover(folder, mediaId, jpeg, wholeSeconds(std::max(position, Duration::zero())));
}

void deleteRecentCover(const QString& folder, const QString& mediaId)
{
    QFile::remove(recentCoverPath(folder, mediaId));
    QFile::remove(recentCoverPositionPath(folder, mediaId));
}

}  // namespace vl
