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

}  // namespace vl
