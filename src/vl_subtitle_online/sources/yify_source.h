#pragma once

#include "vl_subtitle_online/sources/subtitle_source.h"

namespace vl {

// The YIFY subtitles site, which needs no key and has films only. Its search box names a film's
// page, and that page lists the subtitles of every language.
class YifySource final : public SubtitleSource {
public:
    explicit YifySource(VlHttpClient& client) : SubtitleSource(client, kYifySource) {}

    Task<Result<RemoteSubtitles>> search(SubtitleQuery query) override;
    Task<Result<QByteArray>> download(RemoteSubtitle subtitle) override;
};

struct YifyFilm {
    QString imdbId;
    MediaTitle name;
};

// Of the films that the search box suggests, the first that agrees best in title and year.
std::optional<YifyFilm> readYifySuggestions(const Json& suggestions, const MediaTitle& wanted);

// The subtitles in `languages` that a film's page lists.
RemoteSubtitles readYifyFilmPage(const QByteArray& page, const MediaTitle& film,
                                 const QStringList& languages);

}  // namespace vl
