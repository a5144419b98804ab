#pragma once

#include "vl_platform/charset_decoding.h"
#include "vl_subtitle_online/sources/subtitle_source.h"

#include <map>

namespace vl {

// Searches the subtitle services side by side, and downloads from them. YIFY is always asked, the
// other two while they have a key.
class SubtitleFinder {
public:
    explicit SubtitleFinder(VlHttpClient& client);

    // For kOpenSubtitlesSource or kSubdlSource. An empty key removes the source.
    void setKey(const QString& source, const QString& key);
    bool hasSource(const QString& source) const { return sources_.contains(source); }

    // The best first: those made for this file, then by language, human before machine, by likeness
    // to the file's name, and by popularity. A source's failure counts only when nothing was found.
    Task<Result<RemoteSubtitles>> search(SubtitleQuery query);

    // Unpacked and decoded.
    Task<Result<SubtitleText>> download(RemoteSubtitle subtitle);

private:
    VlHttpClient& client_;
    // Shared with the running tasks, for a key may change under them.
    std::map<QString, std::shared_ptr<SubtitleSource>> sources_;
};

}  // namespace vl
