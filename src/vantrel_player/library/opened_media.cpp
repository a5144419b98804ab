/*
 * Attaches a subtitle to an opened medium and tells from an address how the medium can be read.
 */
#include "vantrel_player/library/opened_media.h"

#include "vl_core/url.h"

namespace vl {

bool OpenedMedia::canAnalyzeAudio() const
{
    return !isOnlineSource() || !isSegmentedManifest(playableUri);
}

OpenedMedia OpenedMedia::with(std::optional<OpenedSubtitle> subtitle,
                              std::optional<QString> text) &&
{
    if (subtitle) {
        track = std::move(subtitle->track);
        cues = std::move(subtitle->cues);
    }
    // The notice is replaced even by none, whereas track and cues stay when no subtitle is given.
    notice = std::move(text);
    return std::move(*this);
}

bool isSegmentedManifest(const QString& address)
{
    const QString path = pathOf(address).toLower();
    return path.endsWith(".m3u8") || path.endsWith(".mpd") || path.endsWith(".m3u");
}

bool isLocalMediaUri(const QString& address)
{
    const QString text = address.trimmed();
    const QString scheme = schemeOf(text);
    // A drive letter reads as a scheme of one letter, as in C:\film.mkv.
    return !text.isEmpty() && (scheme.size() <= 1 || scheme == "file");
}

}  // namespace vl
