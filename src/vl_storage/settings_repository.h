#pragma once

#include "vl_async/scope.h"

namespace vl {

class VlDatabase;

// Every setting is one text under one key. The owner of a key decides what its text means.
class SqliteSettingsRepository {
public:
    explicit SqliteSettingsRepository(VlDatabase& database) : database_(database) {}

    Future<Result<std::optional<QString>>> read(const QString& key);

    Future<Result<>> write(const QString& key, const QString& value);

    Future<Result<>> remove(const QString& key);

    // For a setting with a default: absent when it cannot be read, too.
    Future<std::optional<QString>> readOrNull(const QString& key);

private:
    VlDatabase& database_;
    Scope scope_;
};

}  // namespace vl
