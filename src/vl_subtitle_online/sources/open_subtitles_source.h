#pragma once

#include "vl_subtitle_online/sources/subtitle_source.h"

namespace vl {

// The REST interface of OpenSubtitles, version 1: the one source that knows files by their hash.
class OpenSubtitlesSource final : public SubtitleSource {
public:
    OpenSubtitlesSource(VlHttpClient& client, QString apiKey);

    Task<Result<RemoteSubtitles>> search(SubtitleQuery query) override;
    Task<Result<QByteArray>> download(RemoteSubtitle subtitle) override;

private:
    Task<Result<RemoteSubtitles>> searchIn(QString language, SubtitleQuery query);
    HttpHeaders credentials() const { return {{"Api-Key", apiKey()}}; }
};

// The subtitles of one language in the answer to a search.
RemoteSubtitles readOpenSubtitlesAnswer(const Json& answer, const QString& language);

}  // namespace vl
