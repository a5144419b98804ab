#pragma once

#include "vl_storage/sqlite.h"

namespace vl {

constexpr int kSchemaVersion = 8;

// Creates the tables of a new database or brings an older one up to date. Either happens wholly
// or not at all. A file of a newer version is left as it is, its version too. Throws sqlite::Error.
void migrateSchema(sqlite::Connection& db);

}  // namespace vl
