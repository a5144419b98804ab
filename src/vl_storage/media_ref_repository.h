#pragma once

#include "vl_async/future.h"
#include "vl_core/entities/media_ref.h"
#include "vl_core/media_source_hint.h"

namespace vl {

class VlDatabase;

// Media items, and the addresses at which online ones last played.
class SqliteMediaRefRepository {
public:
    explicit SqliteMediaRefRepository(VlDatabase& database) : database_(database) {}

    // Most recently opened first; those never opened come last.
    Future<Result<std::vector<MediaRef>>> all();

    Future<Result<std::vector<MediaRef>>> recents(int limit);

    Future<Result<std::optional<MediaRef>>> findById(const QString& id);

    // Replaces every field, but keeps the stored bookmark when `ref` has none.
    Future<Result<>> upsert(const MediaRef& ref);

    // The item must be stored.
    Future<Result<>> saveSourceHint(const QString& mediaRefId, const MediaSourceHint& hint);

    Future<Result<>> clearSourceHint(const QString& mediaRefId);

    Future<Result<std::optional<MediaSourceHint>>> sourceHintOf(const QString& mediaRefId);

private:
    VlDatabase& database_;
};

}  // namespace vl
