/*
 * Judges from the path alone whether a medium is online, and copies references.
 */
#include "vl_core/entities/media_ref.h"

#include "vl_core/url.h"

namespace vl {

bool MediaRef::isOnline() const
{
    return lastKnownPath
           && (isHttpUrl(*lastKnownPath) || schemeOf(*lastKnownPath) == "magnet"
               || lastKnownPath->endsWith(".torrent", Qt::CaseInsensitive));
}

// An absent `newDuration` clears the duration instead of keeping the old one.
MediaRef MediaRef::copyWith(std::optional<Duration> newDuration) const
{
    MediaRef copy = *this;
    copy.duration = newDuration;
    return copy;
}

}  // namespace vl
