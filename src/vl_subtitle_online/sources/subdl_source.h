#pragma once

#include "vl_subtitle_online/sources/subtitle_source.h"

namespace vl {

// SubDL's interface, version 1: films and series by their titles, as ZIP archives.
class SubdlSource final : public SubtitleSource {
public:
    SubdlSource(VlHttpClient& client, QString apiKey);

    Task<Result<RemoteSubtitles>> search(SubtitleQuery query) override;
    Task<Result<QByteArray>> download(RemoteSubtitle subtitle) override;

private:
    Task<Result<RemoteSubtitles>> searchIn(QString language, MediaTitle media);
};

// The subtitles of one language in the answer to a search.
RemoteSubtitles readSubdlAnswer(const Json& answer, const QString& language,
                                std::optional<int> episode);

}  // namespace vl
