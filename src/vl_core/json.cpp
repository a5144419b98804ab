/*
 * Reads and writes JSON without exceptions for bad input. Bytes pass a depth check before the
 * parser builds anything, and failure comes back as a null value. The typed readers test a value's
 * type before taking it, and their forms with a key first go through jsonAt, so a missing member
 * and one of the wrong type look the same to the caller.
 */
#include "vl_core/json.h"

#include <limits>

namespace vl {
namespace {

// Copying and printing a value recurse, so its depth is bounded before it is built.
bool nestsTooDeep(QByteArrayView bytes)
{
    // The loop stops as soon as the depth reaches 201, so the rest of a hostile or huge input is
    // not scanned.
    constexpr int kMaxDepth = 200;
    int depth = 0;
    bool inText = false;
    for (qsizetype i = 0; i < bytes.size() && depth <= kMaxDepth; ++i) {
        const char c = bytes[i];
        // Brackets inside a string do not nest. Within one, a backslash also skips the character
        // after it, so the escaped quote in "a\"[" does not end the string and the bracket stays
        // uncounted.
        if (c == '"')
            inText = !inText;
        else if (inText)
            i += c == '\\' ? 1 : 0;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}')
            --depth;
    }
    return depth > kMaxDepth;
}

// Reads a document only to learn its first fault, which the parser describes without throwing.
struct JsonFaultFinder final : nlohmann::json_sax<Json> {
    // Stays empty when the whole document is read without a fault.
    std::string fault;

    // Each handler answers true, which tells the parser to go on; the values themselves are
    // dropped.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override
    {
        fault = error.what();
        // Ends the parsing, so the first fault is the one kept.
        return false;
    }
};

}  // namespace

Json parseJson(QByteArrayView bytes)
{
    return parseJson(bytes, nullptr);
}

Json parseJson(QByteArrayView bytes, const Json::parser_callback_t& callback)
{
    if (nestsTooDeep(bytes))
        return nullptr;
    Json json = Json::parse(bytes.begin(), bytes.end(), callback, /*allow_exceptions=*/false);
    // With exceptions off, malformed input yields a discarded value. It becomes null, the same
    // result as for the valid document `null`; jsonFault tells the two apart, being empty for the
    // latter.
    if (json.is_discarded())
        return nullptr;
    return json;
}

QString jsonFault(QByteArrayView bytes)
{
    // The same test as in parseJson, so that both refuse the same input.
    if (nestsTooDeep(bytes))
        return "nested too deeply";
    JsonFaultFinder finder;
    Json::sax_parse(bytes.begin(), bytes.end(), &finder);
    return QString::fromStdString(finder.fault);
}

QByteArray toJsonBytes(const Json& json)
{
    // The -1 means no line breaks or indentation. Invalid UTF-8 in a string is replaced by U+FFFD,
    // where the default handler would throw.
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString toJsonText(const Json& json)
{
    return QString::fromUtf8(toJsonBytes(json));
}

const Json& jsonAt(const Json& object, std::string_view key)
{
    // Static, because the caller gets a reference that must outlive this call. A found member is a
    // reference into `object` and lives only as long as that does.
    static const Json null;
    // On anything but an object, find returns end(), so arrays, numbers and null need no test of
    // their own.
    const auto member = object.find(key);
    return member == object.end() ? null : *member;
}

const Json& jsonArray(const Json& object, std::string_view key)
{
    static const Json empty = Json::array();
    const Json& member = jsonAt(object, key);
    return member.is_array() ? member : empty;
}

std::optional<QString> jsonText(const Json& value)
{
    // get_ref throws on a value of another type, so this test must come first.
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get_ref<const std::string&>());
}

std::optional<std::int64_t> jsonInteger(const Json& value)
{
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // Unsigned values count as integers too, and 9223372036854775808 would turn negative in the
    // conversion; it is absent instead.
    const bool tooLarge = value.is_number_unsigned() && value.get<std::uint64_t>() > kLargest;
    if (!value.is_number_integer() || tooLarge)
        return std::nullopt;
    return value.get<std::int64_t>();
}

std::optional<double> jsonNumber(const Json& value)
{
    return value.is_number() ? std::optional(value.get<double>()) : std::nullopt;
}

std::optional<bool> jsonFlag(const Json& value)
{
    return value.is_boolean() ? std::optional(value.get<bool>()) : std::nullopt;
}

std::optional<QString> jsonText(const Json& object, std::string_view key)
{
    return jsonText(jsonAt(object, key));
}

std::optional<std::int64_t> jsonInteger(const Json& object, std::string_view key)
{
    return jsonInteger(jsonAt(object, key));
}

std::optional<double> jsonNumber(const Json& object, std::string_view key)
{
    return jsonNumber(jsonAt(object, key));
}

std::optional<bool> jsonFlag(const Json& object, std::string_view key)
{
    return jsonFlag(jsonAt(object, key));
}

}  // namespace vl
