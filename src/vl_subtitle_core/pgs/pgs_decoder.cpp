/*
 * Rebuilds subtitle pictures from the segments of a PGS stream. addBlock stores palettes and
 * object fragments in the epoch as they come and, once a block is read through, hands its
 * composition to handleDisplaySet. That composes the picture and either treats it as another stage
 * of the one shown or flushes the old one to the handler. Blocks must come in time order, since a
 * picture ends at the time of the set that replaces or clears it; finish ends the last one.
 */
#include "vl_subtitle_core/pgs/pgs_decoder.h"

#include "vl_core/bytes.h"

namespace vl {
namespace {

enum class SegmentType : std::uint8_t {
    Palette = 0x14,
    Object = 0x15,
    Composition = 0x16,
    Window = 0x17,
    End = 0x80,
};

constexpr int kStreamHeaderBytes = 13;  // "PG" and two times before the type and the size
constexpr std::uint8_t kResetBits = 0xC0;
constexpr std::uint8_t kFirstFragment = 0x80;
constexpr std::uint8_t kLastFragment = 0x40;
constexpr std::uint8_t kCropped = 0x80;
constexpr int kCropRectangleBytes = 8;
constexpr Duration kFallbackDuration = 2s;

// A disc player has 4 MB for an epoch's objects; a file must not be able to fill our memory.
constexpr std::int64_t kMaxHeldBytes = 2 * kMaxPgsPixels;

// `data` is a view into the block's bytes, so a segment must not outlive the addBlock call that
// reads it.
struct Segment {
    SegmentType type;
    QByteArrayView data;
};

std::optional<Segment> readSegment(ByteReader& reader)
{
    // A copy of the reader looks for the header, so a block without one loses no bytes. Skipping
    // 10 of the 13 leaves the type and the two size bytes for the reads below.
    if (reader.remaining() >= kStreamHeaderBytes && ByteReader(reader).bytes(2) == "PG")
        reader.skip(kStreamHeaderBytes - 3);
    const SegmentType type{reader.u8()};
    const QByteArrayView data = reader.bytes(reader.u16be());
    const bool known =
        (type >= SegmentType::Palette && type <= SegmentType::Window) || type == SegmentType::End;
    // The end of the data and an unknown type both give nothing, which ends addBlock's loop over
    // this block.
    return reader.ok() && known ? std::optional(Segment{type, data}) : std::nullopt;
}

QSize readSize(ByteReader& reader)
{
    const int width = reader.u16be();
    return {width, reader.u16be()};
}

}  // namespace

void PgsDecoder::addBlock(Duration timestamp, QByteArrayView bytes)
{
    std::optional<Composition> composition;
    ByteReader reader(bytes);
    while (const auto segment = readSegment(reader)) {
        if (segment->type == SegmentType::Palette) {
            readPalette(segment->data);
        } else if (segment->type == SegmentType::Object) {
            readObjectFragment(segment->data);
        } else if (segment->type == SegmentType::Composition) {
            // Read at once, not after the loop: it may reset the epoch and change the screen, and
            // the palettes and objects behind it in the block need the new state.
            if (auto read = readComposition(segment->data))
                composition = std::move(read);
        }
    }
    // Palettes and objects may follow the composition that names them, so the picture is composed
    // after the last segment.
    if (composition) {
        lastDisplaySet_ = timestamp;
        handleDisplaySet(timestamp, *composition);
    }
}

void PgsDecoder::finish(std::optional<Duration> mediaDuration)
{
    // Counted from the last display set, not from the picture's start: a picture shown at 50 s and
    // repeated at 60 s ends at 62 s, or at 61 s if the media ends there.
    flush(std::min(lastDisplaySet_ + kFallbackDuration, mediaDuration.value_or(Duration::max())));
}

void PgsDecoder::readPalette(QByteArrayView data)
{
    ByteReader reader(data);
    const int id = reader.u8();
    reader.skip(1);  // version
    if (!reader.ok())
        return;
    // A later segment with the same id changes the entries it lists and keeps the others. Entries
    // not yet set are zero, which is transparent.
    PgsPalette& palette = epoch_.palettes[id];
    while (reader.remaining() >= 5) {
        const int index = reader.u8();
        // Braces guarantee that the reads run from left to right.
        const PgsPaletteEntry entry{reader.u8(), reader.u8(), reader.u8(), reader.u8()};
        palette[index] = entry.toRgb(screen_.height());
    }
}

void PgsDecoder::readObjectFragment(QByteArrayView data)
{
    ByteReader reader(data);
    const int id = reader.u16be();
    reader.skip(1);  // version
    const std::uint8_t flags = reader.u8();
    if (flags & kFirstFragment) {
        // Only this fragment tells the length, which is that of the whole object.
        const qsizetype length = reader.u24be();
        // The length includes the four bytes of the size and may reach into later fragments: of
        // 1000 bytes with 600 present, 600 are taken and 596 are left as run lengths.
        reader = ByteReader(reader.bytes(std::min(length, reader.remaining())));
        const QSize size = readSize(reader);
        if (size.isEmpty() || std::max(size.width(), size.height()) > kMaxPgsSide)
            return;
        dropDraft(id);
        epoch_.drafts[id].size = size;
    }
    const auto draft = epoch_.drafts.find(id);
    if (draft == epoch_.drafts.end())
        return;
    // Once its draft is gone, the object's later fragments find none and are ignored too.
    if (epoch_.heldBytes > kMaxHeldBytes)
        return dropDraft(id);
    epoch_.heldBytes += reader.remaining();
    draft->second.runLengths.append(reader.rest());
    if (flags & kLastFragment)
        completeObject(id);
}

void PgsDecoder::dropDraft(int id)
{
    if (const auto draft = epoch_.drafts.extract(id))
        epoch_.heldBytes -= draft.mapped().runLengths.size();
}

void PgsDecoder::completeObject(int id)
{
    // `draft` refers into the map, so it is dropped last, after decoding. The object being
    // replaced leaves the byte count before the new one enters it.
    const ObjectDraft& draft = epoch_.drafts.at(id);
    PgsObject& object = epoch_.objects[id];
    epoch_.heldBytes -= object.indices.size();
    object = PgsObject::decode(draft.size, draft.runLengths);
    epoch_.heldBytes += object.indices.size();
    dropDraft(id);
}

std::optional<PgsDecoder::Composition> PgsDecoder::readComposition(QByteArrayView data)
{
    ByteReader reader(data);
    const QSize screen = readSize(reader);
    reader.skip(3);  // frame rate, composition number
    const std::uint8_t state = reader.u8();
    reader.skip(1);  // palette update flag
    Composition composition{.paletteId = reader.u8()};
    int count = reader.u8();
    // Checked before the reset, so a truncated composition leaves the epoch as it was.
    if (!reader.ok())
        return std::nullopt;
    if (state & kResetBits)
        epoch_ = {};
    if (!screen.isEmpty())
        screen_ = screen;

    for (; count > 0 && reader.remaining() >= 8; --count) {
        const int objectId = reader.u16be();
        reader.skip(1);  // window
        const std::uint8_t flags = reader.u8();
        composition.entries.push_back({objectId, QPoint{reader.u16be(), reader.u16be()}});
        // Cropping reveals a text bit by bit; recognition wants all of it.
        if (flags & kCropped)
            reader.skip(kCropRectangleBytes);
    }
    return composition;
}

void PgsDecoder::handleDisplaySet(Duration timestamp, const Composition& composition)
{
    if (composition.entries.empty())
        return flush(timestamp);
    const auto palette = epoch_.palettes.find(composition.paletteId);
    if (palette == epoch_.palettes.end())
        return;

    std::vector<PgsPlacedObject> placed;
    PgsHash signature;
    for (const auto& [objectId, position] : composition.entries) {
        const auto object = epoch_.objects.find(objectId);
        const bool exists = object != epoch_.objects.end();
        if (exists)
            placed.push_back({&object->second, position});
        for (const int value : {objectId, position.x(), position.y()})
            signature.mix(value);
        // The palette stays out of the signature, so a fade that changes nothing but colours keeps
        // it. A missing object counts as 0, so its later arrival makes a new picture.
        signature.mix(exists ? object->second.hash : 0);
    }
    auto rendering = composePgsPicture(placed, palette->second, screen_);
    if (!rendering)
        return;
    if (!shown_ || shown_->signature != signature.value) {
        // Flushing first hands out the old picture, which ends where the new one starts.
        flush(timestamp);
        shown_ = ShownPicture{signature.value, timestamp, std::move(*rendering)};
    } else if (rendering->alphaSum > shown_->rendering.alphaSum) {
        shown_->rendering = std::move(*rendering);
    }
}

void PgsDecoder::flush(Duration end)
{
    // Emptying `shown_` here means a picture is handed out once; flushing again does nothing.
    const auto picture = std::exchange(shown_, std::nullopt);
    if (!picture)
        return;
    onFrame_({.start = picture->start,
              .end = end > picture->start ? end : picture->start + kFallbackDuration,
              .rgba = picture->rendering.rgba,
              .width = picture->rendering.size.width(),
              .height = picture->rendering.size.height()});
}

}  // namespace vl
