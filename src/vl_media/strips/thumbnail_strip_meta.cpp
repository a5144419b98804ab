/*
 * Names a strip after its source file and converts its description to and from JSON. Writing and
 * parsing walk the same table of number fields, so both agree on names and members.
 */
#include "vl_media/strips/thumbnail_strip_meta.h"

namespace vl {
namespace {

// A description with another number is not parsed, and its strip is then made anew.
constexpr int kSchema = 2;

struct NumberField {
    const char* key;
    std::int64_t ThumbnailStripMeta::* member;
    bool positive;
};

// A field added here is written and required at once, so descriptions without it no longer parse.
constexpr NumberField kNumbers[] = {
    {"sourceSize", &ThumbnailStripMeta::sourceSize, false},
    {"sourceMtimeMs", &ThumbnailStripMeta::sourceMtimeMs, false},
    {"intervalMs", &ThumbnailStripMeta::intervalMs, true},
    {"width", &ThumbnailStripMeta::width, true},
    {"height", &ThumbnailStripMeta::height, true},
    {"durationMs", &ThumbnailStripMeta::durationMs, true},
    {"chunkSeconds", &ThumbnailStripMeta::chunkSeconds, true},
};

}  // namespace

QString thumbnailStripKey(const QString& path, std::int64_t size, std::int64_t mtimeMs)
{
    std::uint64_t hash = 0xcbf29ce484222325;  // 64-bit FNV-1a
    // The cast matters for bytes above 127: a signed char would be sign-extended and change the
    // upper bits of the hash.
    for (const char byte : (path + QString("|%1|%2").arg(size).arg(mtimeMs)).toUtf8())
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 0x100000001b3;
    // Padding gives every key 16 digits, even when the hash starts with zeros.
    return QString::number(hash, 16).rightJustified(16, '0');
}

Json ThumbnailStripMeta::toJson() const
{
    Json json{{"schema", kSchema}, {"sourceUri", sourceUri}};
    for (const NumberField& field : kNumbers)
        json[field.key] = this->*field.member;
    return json;
}

std::optional<ThumbnailStripMeta> ThumbnailStripMeta::tryParse(const Json& value)
{
    const std::optional<QString> uri = jsonText(value, "sourceUri");
    if (jsonNumber(value, "schema") != kSchema || !uri)
        return std::nullopt;
    ThumbnailStripMeta meta{.sourceUri = *uri};
    for (const NumberField& field : kNumbers) {
        const std::optional<std::int64_t> number = jsonInteger(value, field.key);
        if (!number || (field.positive && *number <= 0))
            return std::nullopt;
        meta.*field.member = *number;
    }
    return meta;
}

}  // namespace vl
