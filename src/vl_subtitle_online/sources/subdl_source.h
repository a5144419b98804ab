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

}  // namespace vl
