/*
 * Turns the data of a Tracks element into a list of tracks, and undoes the compression of their
 * payloads. readMkvTracks looks for the entries, readEntry walks the fields of one, and readField
 * stores each field in the track. Both walks move on by a single byte where nothing can be
 * decoded, so damage to one field need not cost the tracks behind it.
 */
#include "vl_subtitle_core/container/mkv_tracks.h"

#include "vl_core/compression.h"
#include "vl_subtitle_core/container/ebml.h"

namespace vl {
namespace {

using ebml::Id;

constexpr std::uint64_t kZlib = 0;
constexpr std::int64_t kMaxInflatedBytes = 64 * kMiB;

// Writers pad texts with NUL bytes.
QByteArrayView withoutPadding(QByteArrayView data)
{
    // The cast matters where char is signed: the last byte of a UTF-8 "é", 0xA9, would be negative
    // there and be cut off as padding.
    while (!data.isEmpty() && static_cast<std::uint8_t>(data.back()) < ' ')
        data.chop(1);
    return data;
}

std::optional<QString> textOf(QByteArrayView data)
{
    const QString text = QString::fromUtf8(withoutPadding(data)).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

void readEncodings(QByteArrayView encodings, MkvTrack& track)
{
    ebml::forEachChild(encodings, Id::ContentEncoding, [&](QByteArrayView encoding) {
        ebml::forEachChild(encoding, Id::ContentCompression, [&](QByteArrayView compression) {
            // Compression that names no algorithm counts as zlib, so this is set before the
            // algorithm is looked for. Without a ContentCompression element the field stays empty
            // and payloads pass unchanged.
            track.compression = kZlib;
            ebml::forEachChild(compression, Id::ContentCompAlgo, [&](QByteArrayView algorithm) {
                track.compression = ebml::unsignedValue(algorithm);
            });
        });
    });
}

void readField(Id id, QByteArrayView data, MkvTrack& track)
{
    EmbeddedSubtitleInfo& info = track.info;
    switch (id) {
    case Id::TrackNumber: {
        const std::uint64_t number = ebml::unsignedValue(data);
        // A number that does not fit becomes 0, and readMkvTracks drops the track.
        info.number = std::in_range<int>(number) ? static_cast<int>(number) : 0;
        break;
    }
    case Id::CodecId:
        info.codec = textOf(data).value_or(QString());
        break;
    case Id::FlagDefault:
        info.isDefault = ebml::unsignedValue(data) != 0;
        break;
    case Id::Name:
        info.name = textOf(data);
        break;
    case Id::Language:
        info.language = textOf(data);
        break;
    case Id::LanguageBcp47:
        // An empty tag leaves the language that was read before.
        if (auto language = textOf(data))
            info.language = std::move(language);
        break;
    case Id::ContentEncodings:
        readEncodings(data, track);
        break;
    case Id::CodecPrivate:
        // A copy, because data is only a view of the caller's buffer.
        track.codecPrivate = data.toByteArray();
        break;
    default:
        break;
    }
}

// Answers where the entry ended, which one of unknown size does at the next entry.
std::int64_t readEntry(QByteArrayView tracks, const ebml::Element& entry, MkvTrack& track)
{
    // Cut at the entry's end, so that no field reaches beyond it, while positions still count from
    // the start of the tracks.
    const QByteArrayView buffer = tracks.first(entry.end);
    std::int64_t position = entry.dataStart;
    while (position < entry.end) {
        const auto field = ebml::elementAt(buffer, position);
        if (field && field->id == Id::TrackEntry && !entry.hasSize)
            break;
        if (field)
            readField(field->id, field->dataIn(buffer), track);
        position = field ? field->end : position + 1;
    }
    return position;
}

}  // namespace

std::optional<QByteArray> MkvTrack::decodePayload(QByteArrayView payload) const
{
    if (!compression)
        return payload.toByteArray();
    // With any other algorithm there is no payload, and the caller drops the block.
    return compression == kZlib ? inflateBytes(payload, kMaxInflatedBytes) : std::nullopt;
}

std::vector<MkvTrack> readMkvTracks(QByteArrayView data)
{
    std::vector<MkvTrack> tracks;
    bool lost = false;  // after damage, nothing but a track entry is believed
    for (std::int64_t position = 0; position < data.size();) {
        const auto element = ebml::elementAt(data, position);
        if (element && element->id == Id::TrackEntry) {
            MkvTrack track;
            position = readEntry(data, *element, track);
            // An entry needs both a number and a codec to be kept.
            if (track.info.number != 0 && !track.info.codec.isEmpty())
                tracks.push_back(std::move(track));
            lost = false;
        } else {
            lost = lost || !element;
            // Stray bytes often decode as some element, whose size could leap over a good entry.
            // So after damage at 40 the search tries 41, 42 and so on until a track entry turns
            // up.
            position = lost ? position + 1 : element->end;
        }
    }
    return tracks;
}

}  // namespace vl
