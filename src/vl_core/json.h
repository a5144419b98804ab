#pragma once

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

template <>
struct nlohmann::adl_serializer<QString> {
    static void to_json(nlohmann::ordered_json& json, const QString& text)
    {
        json = text.toStdString();
    }
};

// JSON comes from files and servers, so reading it never throws: what is malformed, missing or of
// another type is absent.
namespace vl {

using Json = nlohmann::ordered_json;

// Null when `bytes` are not JSON, or nest deeper than any honest document.
Json parseJson(QByteArrayView bytes);
// The same, with `callback` told of each value as it is read; where it answers false, the value
// is left out of the document.
Json parseJson(QByteArrayView bytes, const Json::parser_callback_t& callback);

// Why parseJson finds no JSON in `bytes`, for a developer: the decoder's own words.
QString jsonFault(QByteArrayView bytes);

// Compact UTF-8.
QByteArray toJsonBytes(const Json& json);
QString toJsonText(const Json& json);

// The member of an object; null when `object` is none or lacks it.
const Json& jsonAt(const Json& object, std::string_view key);

// The member when it is an array, else an empty array.
const Json& jsonArray(const Json& object, std::string_view key);

std::optional<QString> jsonText(const Json& value);
std::optional<std::int64_t> jsonInteger(const Json& value);  // not 1.0
std::optional<double> jsonNumber(const Json& value);         // whole numbers too
std::optional<bool> jsonFlag(const Json& value);

std::optional<QString> jsonText(const Json& object, std::string_view key);
std::optional<std::int64_t> jsonInteger(const Json& object, std::string_view key);
std::optional<double> jsonNumber(const Json& object, std::string_view key);
std::optional<bool> jsonFlag(const Json& object, std::string_view key);

}  // namespace vl
