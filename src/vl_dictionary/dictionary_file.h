#pragma once

#include "vl_storage/sqlite.h"

// What the files of both dictionaries have in common.
namespace vl {

// A value of the table "meta". Throws sqlite::Error.
std::optional<QString> metaValue(sqlite::Connection& file, const QString& key);

// Whether "meta" has a row "version", as every pack does. Throws sqlite::Error.
bool hasVersion(sqlite::Connection& file);

// The rows of the table "entries"; absent when they cannot be counted.
std::optional<int> countEntries(sqlite::Connection& file);

// Empty for NULL.
QString textOf(const sqlite::Row& row, std::string_view column);

}  // namespace vl
