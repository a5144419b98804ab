#pragma once

#include "vl_async/future.h"
#include "vl_core/time.h"

namespace vl {

class VlDatabase;

// The remembered position of each media item.
class SqlitePlaybackProgressRepository {
public:
    explicit SqlitePlaybackProgressRepository(VlDatabase& database) : database_(database) {}

    Future<Result<std::optional<Duration>>> positionFor(const QString& mediaRefId);

    // The item must be stored.
    Future<Result<>> savePosition(const QString& mediaRefId, Duration position);

private:
    VlDatabase& database_;
};

}  // namespace vl
