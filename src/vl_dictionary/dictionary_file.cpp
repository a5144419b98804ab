/*
 * Reads what both dictionary formats share: values of "meta", the entry count and text columns
 * that may be NULL.
 */
#include "vl_dictionary/dictionary_file.h"

namespace vl {

std::optional<QString> metaValue(sqlite::Connection& file, const QString& key)
{
    // The cast lets a value stored as a number be read as text.
    return file.queryOne(
        "SELECT CAST(value AS TEXT) AS text FROM meta WHERE key = ? LIMIT 1",
        [](const sqlite::Row& row) { return textOf(row, "text"); }, key);
}

bool hasVersion(sqlite::Connection& file)
{
    return metaValue(file, "version").has_value();
}

std::optional<int> countEntries(sqlite::Connection& file)
{
    try {
        return file.queryOne("SELECT COUNT(*) AS n FROM entries", sqlite::column<int>("n"));
    } catch (const sqlite::Error&) {
        // A missing table counts as absent too, so callers can fall back on a known figure.
        return std::nullopt;
    }
}

QString textOf(const sqlite::Row& row, std::string_view column)
{
    return row.optional<QString>(column).value_or(QString());
}

}  // namespace vl
