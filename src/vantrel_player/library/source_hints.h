#pragma once

#include "vl_async/task.h"
#include "vl_core/entities/media_ref.h"
#include "vl_core/media_source_hint.h"

namespace vl {

class SqliteMediaRefRepository;

// What sites are told when the caller knows no user agent.
QString userAgentOrDefault(const std::optional<QString>& userAgent);

// Remembers the HLS address at which a page's title played, so that opening it again costs one
// small request instead of a visit to the page.
class SourceHints {
public:
    explicit SourceHints(SqliteMediaRefRepository& refs) : refs_(refs) {}

    // Does nothing for an address that is no remote playlist.
    void remember(const QString& mediaId, const MediaSourceHint& hint);

    // The stored hint while the site still serves its playlist. Otherwise it is deleted.
    Task<std::optional<MediaSourceHint>> freshSourceHint(QString mediaId);

private:
    SqliteMediaRefRepository& refs_;
};

}  // namespace vl
