/*
 * Writes a title's entry as compact JSON and reads it back, handling its long list of segment
 * records apart from the rest. Encoding builds a document with that list empty, then inserts the
 * records as text; decoding takes each record out in the parser's callback. One `Decoder` serves a
 * whole reading: its single `ok_` gathers damage from the segments and then from the other fields,
 * so `decode` must run last, and one value found bad refuses the entire record.
 */
#include "vl_netsource/cache/meta_json.h"

#include "vl_core/json.h"

namespace vl {
namespace {

// Absence is written as null, so that a total of 0 and an unknown total stay apart: `number` and
// `text` read null back as none without calling it damage.
template <class T>
Json orNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json();
}

// Each letter must match the one that `Decoder::segment` reads. Times go out as bare tick counts,
// and an unset optional field leaves no key at all.
Json toJson(const CacheSegment& segment)
{
    Json json{{"v", segment.variant},
              {"i", segment.index},
              {"u", segment.uri},
              {"s", segment.start.count()},
              {"d", segment.duration.count()},
              {"b", segment.bytes},
              {"c", segment.downloaded}};
    if (segment.firstPts)
        json["p"] = segment.firstPts->count();
    if (segment.initAux)
        json["m"] = *segment.initAux;
    if (segment.keyAux) {
        json["k"] = *segment.keyAux;
        json["ka"] = segment.keyAttributes;
    }
    // Written only where it holds: records of older builds, without it, read as none.
    if (segment.afterDiscontinuity)
        json["x"] = true;
    return json;
}

// Reads fields, and remembers whether one was of the wrong type or absurd.
class Decoder {
public:
    // With the segment records, which were read apart.
    std::optional<MediaCacheEntry> decode(const Json& json, std::vector<CacheSegment> segments)
    {
        // Flags are lenient: anything other than a literal true reads as false and leaves `ok_`
        // alone, which lets the encoder omit false ones.
        const auto flag = [&](const char* key) { return jsonAt(json, key) == true; };
        MediaCacheEntry entry{.key = jsonText(json, "key").value_or(""),
                              .total = number<std::int64_t>(jsonAt(json, "total")),
                              .duration = number<Duration>(jsonAt(json, "durationUs")),
                              .type = text(jsonAt(json, "type")),
                              .etag = text(jsonAt(json, "etag")),
                              .modified = text(jsonAt(json, "modified")),
                              .pinned = flag("pinned"),
                              .assembled = flag("asm"),
                              .asmName = text(jsonAt(json, "asmName")).value_or("movie.mp4"),
                              .initAux = number<int>(jsonAt(json, "initAux")),
                              .initBytes =
                                  number<std::int64_t>(jsonAt(json, "initBytes")).value_or(0),
                              .adChecked = flag("adChecked"),
                              .asmVideoOnly = flag("asmVideoOnly"),
                              .asmAudioChecked = flag("asmAudioChecked"),
                              .adAsm = flag("adAsm"),
                              .asmVariant = number<int>(jsonAt(json, "asmVariant")),
                              .wasLive = flag("live")};
        const auto lastUsed =
            QDateTime::fromString(text(jsonAt(json, "lastUsed")).value_or(""), Qt::ISODateWithMs);
        if (lastUsed.isValid())
            entry.lastUsed = lastUsed;
        readLists(json, entry);
        // The entry finds its records by halving.
        const auto place = [](const CacheSegment& s) { return std::pair(s.variant, s.index); };
        // The check spares an ordered list the sort. Otherwise (1,0), (0,5), (0,2) become (0,2),
        // (0,5), (1,0), and records of the same variant and index keep the order of the file.
        if (!std::ranges::is_sorted(segments, {}, place))
            std::ranges::stable_sort(segments, {}, place);
        entry.segments = std::move(segments);
        // A record that names any other file is refused like a damaged one; one without a name was
        // given the first of these above.
        const bool isOurName = entry.asmName == "movie.mp4" || entry.asmName == "movie.ts";
        return ok_ && json.is_object() && isOurName ? std::optional(entry) : std::nullopt;
    }

    // Runs during parsing, before `decode`. A missing variant, index, uri, start or duration
    // condemns the whole record, while missing bytes read as 0, with which `isReady` is false.
    CacheSegment segment(const Json& json)
    {
        ok_ &= jsonAt(json, "u").is_string();
        return {.variant = required<int>(jsonAt(json, "v")),
                .index = required<int>(jsonAt(json, "i")),
                .uri = jsonText(json, "u").value_or(""),
                .start = required<Duration>(jsonAt(json, "s")),
                .duration = required<Duration>(jsonAt(json, "d")),
                .bytes = number<std::int64_t>(jsonAt(json, "b")).value_or(0),
                .downloaded = jsonAt(json, "c") == true,
                .firstPts = number<Duration>(jsonAt(json, "p")),
                .initAux = number<int>(jsonAt(json, "m")),
                .keyAux = number<int>(jsonAt(json, "k")),
                .keyAttributes = jsonText(json, "ka").value_or(""),
                .afterDiscontinuity = jsonAt(json, "x") == true};
    }

private:
    void readLists(const Json& json, MediaCacheEntry& entry)
    {
        // An item of the wrong shape is skipped, but a pair holding a wrong number is damage. The
        // spans pass through `add`, so [0,10] and [10,20] come back as the single span [0,20].
        for (const Json& pair : jsonArray(json, "ranges")) {
            if (pair.is_array() && pair.size() == 2)
                entry.ranges.add(
                    {required<std::int64_t>(pair[0]), required<std::int64_t>(pair[1])});
        }
        for (const Json& run : jsonArray(json, "ads")) {
            if (run.is_object())
                entry.ads.push_back(
                    {required<int>(jsonAt(run, "v")), required<int>(jsonAt(run, "f")),
                     required<int>(jsonAt(run, "t")), required<Duration>(jsonAt(run, "r")),
                     number<int>(jsonAt(run, "n")).value_or(-1)});
        }
        for (const Json& uri : jsonArray(json, "aux"))
            entry.auxUris.append(text(uri).value_or(""));
        for (const Json& variant : jsonArray(json, "probed"))
            entry.probedVariants.append(required<int>(variant));
    }

    // Null is a legitimate absence; any other value that is not a number in range clears `ok_`.
    // Fractions are cut off towards zero: 12.7 gives 12.
    template <class T>
    std::optional<T> number(const Json& value)
    {
        // An int stops at 1e9, within its limit of about 2.1e9. The wider types stop at 1e14,
        // below 2^53, up to which a double holds whole numbers exactly.
        constexpr double kLargest = std::is_same_v<T, int> ? 1e9 : 1e14;
        const auto real = jsonNumber(value);
        if (real && std::abs(*real) <= kLargest)
            return T(static_cast<std::int64_t>(*real));
        ok_ &= value.is_null();
        return std::nullopt;
    }

    // The default for a bad value merely lets reading go on: `ok_` is then false and `decode`
    // discards the entry.
    template <class T>
    T required(const Json& value)
    {
        ok_ &= !value.is_null();
        return number<T>(value).value_or(T{});
    }

    std::optional<QString> text(const Json& value)
    {
        ok_ &= value.is_null() || value.is_string();
        return jsonText(value);
    }

    // Checks can only clear this, so an early failure outlasts all good fields after it. A decoder
    // therefore serves one record.
    bool ok_ = true;
};

}  // namespace

QByteArray encodeMetaJson(const MediaCacheEntry& entry)
{
    Json json{{"key", entry.key},
              {"total", orNull(entry.total)},
              {"durationUs", entry.duration ? Json(entry.duration->count()) : Json()},
              {"type", orNull(entry.type)},
              {"pinned", entry.pinned},
              {"lastUsed", entry.lastUsed.toString(Qt::ISODateWithMs)},
              {"ranges", Json::array()},
              {"segments", Json::array()},
              {"asm", entry.assembled},
              {"asmName", entry.asmName},
              {"initAux", orNull(entry.initAux)},
              {"initBytes", entry.initBytes},
              {"adChecked", entry.adChecked}};
    const auto writeIfSet = [&](const char* key, bool flag) {
        if (flag)
            json[key] = true;
    };
    for (const ByteSpan held : entry.ranges.ranges())
        json["ranges"].push_back({held.start, held.end});
    writeIfSet("asmVideoOnly", entry.asmVideoOnly);
    writeIfSet("asmAudioChecked", entry.asmAudioChecked);
    // The keys `ads`, `aux` and `probed` come into being with their first item, since pushing onto
    // null makes an array; an empty list leaves no key.
    for (const CacheAdRun& run : entry.ads)
        json["ads"].push_back({{"v", run.variant},
                               {"f", run.first},
                               {"t", run.last},
                               {"r", run.duration.count()},
                               {"n", run.playlistSegments}});
    writeIfSet("adAsm", entry.adAsm);
    writeIfSet("live", entry.wasLive);
    // Written only when the server told them: records of older builds, without them, read as
    // of an unknown version.
    if (entry.etag)
        json["etag"] = *entry.etag;
    if (entry.modified)
        json["modified"] = *entry.modified;
    if (entry.asmVariant)
        json["asmVariant"] = *entry.asmVariant;
    for (const QString& uri : entry.auxUris)
        json["aux"].push_back(uri);
    for (const int variant : entry.probedVariants)
        json["probed"].push_back(variant);
    // A title may have a million records: they are written one by one into their place, not
    // first gathered into one document of a gigabyte. No string holds this bare quote.
    QByteArray bytes = toJsonBytes(json);
    const QByteArray place = R"(,"segments":[)";
    // In `,"segments":[]` this lands on the closing bracket, 13 characters after the start of the
    // match. It counts on `toJsonBytes` adding no spaces and on another key standing before
    // `segments`, which supplies the comma.
    const qsizetype at = bytes.indexOf(place + ']') + place.size();
    QByteArray records;
    for (const CacheSegment& segment : entry.segments)
        records += (records.isEmpty() ? "" : ",") + toJsonBytes(toJson(segment));
    return bytes.insert(at, records);
}

std::optional<MediaCacheEntry> decodeMetaJson(QByteArrayView bytes)
{
    // A title may have a million records: each is taken as it is read, and left out of the
    // document, which would take a gigabyte.
    Decoder decoder;
    std::vector<CacheSegment> segments;
    bool afterSegmentsKey = false;
    bool inSegments = false;
    const Json json = parseJson(bytes, [&](int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        // Depth 1 is inside the outermost object. Each key there sets or clears the mark, and the
        // next array there consumes it, so a `segments` key deeper down is not mistaken for the
        // records.
        if (depth == 1 && event == Event::key)
            afterSegmentsKey = parsed == "segments";
        else if (depth == 1 && event == Event::array_start)
            inSegments = std::exchange(afterSegmentsKey, false);
        else if (depth == 1 && event == Event::array_end)
            inSegments = false;
        else if (inSegments && depth == 2 && event == Event::object_end) {
            // The record is complete at the end of its object. Answering false then makes the
            // parser discard it.
            segments.push_back(decoder.segment(parsed));
            return false;
        }
        return true;
    });
    return decoder.decode(json, std::move(segments));
}

}  // namespace vl
