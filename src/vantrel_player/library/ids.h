#pragma once

#include "vl_core/result.h"

// The ids of media and of their subtitle tracks. They are stored, so their forms never change.
namespace vl {

// From the file's length and its first and last 64 KiB, so a moved file keeps its id. Blocks.
Result<QString> localMediaId(const QString& path);

// From the address that the learner opened. It is also the medium's key in the cache.
QString onlineMediaId(const QString& address);

// The one slot for a sidecar file, an attached file and a subtitle fetched from an address.
QString sidecarTrackId(const QString& mediaId);

QString embeddedTrackId(const QString& mediaId, int containerTrack);
bool isEmbeddedTrackId(const QString& mediaId, const QString& trackId);

// For a subtitle rendition of a stream, which is known by its language. One without, and a
// second one of the same language, go by their index too.
QString hlsSubtitleTrackId(const QString& mediaId, const std::optional<QString>& language,
                           int index, bool hasEarlierNamesake);

// Recognised from a bitmap track of the container or, without one, from the picture.
QString ocrTrackId(const QString& mediaId, std::optional<int> containerTrack);
std::optional<int> ocrSourceTrackNumber(const QString& trackId);

// A new id with every call.
QString editedCopyTrackId(const QString& mediaId);
bool isEditedCopyTrackId(const QString& mediaId, const QString& trackId);

}  // namespace vl
