/*
 * Turns run-length data into palette indices and paints the objects of a display set into one
 * opaque picture. PgsObject::decode runs once for an object; composePgsPicture then finds the
 * visible bounds, paints the objects on a transparent canvas of that size and flattens it onto
 * black or white. Nothing is kept between calls.
 */
#include "vl_subtitle_core/pgs/pgs_picture.h"

#include "vl_core/bytes.h"

#include <QRect>

#include <cmath>

namespace vl {
namespace {

constexpr int kStandardDefinitionHeight = 576;
constexpr std::uint8_t kRunHasColour = 0x80;
constexpr std::uint8_t kRunIsLong = 0x40;
constexpr std::uint8_t kRunLengthBits = 0x3F;
// A pixel of at least this alpha counts as opaque, and as bright if its strongest channel reaches
// the next value.
constexpr int kOpaqueAlpha = 200;
constexpr int kBrightChannel = 160;
constexpr int kOpaquePerBrightPixel = 20;

// A real display set has two objects at most.
constexpr std::int64_t kMaxDrawnPixels = 2 * kMaxPgsPixels;

struct Run {
    int length = 1;  // 0 ends a line
    std::uint8_t colour = 0;
};

// A byte other than zero is one pixel of that colour. After a zero, a code gives the length and
// says whether a second length byte and a colour follow, in that order. 00 83 07 is three pixels
// of colour 7; 00 45 20 is 5 * 256 + 32 = 1312 pixels of colour 0; 00 00 ends the line.
Run readRun(ByteReader& reader)
{
    if (const std::uint8_t colour = reader.u8())
        return {.colour = colour};
    const std::uint8_t code = reader.u8();
    Run run{.length = code & kRunLengthBits};
    if (code & kRunIsLong)
        run.length = run.length << 8 | reader.u8();
    if (code & kRunHasColour)
        run.colour = reader.u8();
    return run;
}

QRgb paintOver(QRgb colour, QRgb below)
{
    const int alpha = qAlpha(colour);
    // With both alphas above zero, `total` below is at least 1 and can be divided by.
    if (alpha == 0 || qAlpha(below) == 0)
        return alpha == 0 ? below : colour;
    const int showingThrough = qAlpha(below) * (255 - alpha);
    const int total = alpha + showingThrough / 255;
    const auto channel = [&](int (*of)(QRgb)) {
        // `total` is rounded down, so the quotient can pass 255: white of alpha 1 over white of
        // alpha 1 gives (255 + 254) / 1 = 509.
        return std::min((of(colour) * alpha + of(below) * showingThrough / 255) / total, 255);
    };
    return qRgba(channel(qRed), channel(qGreen), channel(qBlue), total);
}

QRect visiblePart(const PgsPlacedObject& placed, QSize screen)
{
    return QRect(placed.position, placed.object->size) & QRect(QPoint(), screen);
}

// Positions are never negative, so the screen only cuts an object's right and bottom.
void draw(const PgsObject& object, const QRect& area, const PgsPalette& palette,
          std::span<QRgb> canvas, int canvasWidth)
{
    for (int y = 0; y < area.height(); ++y) {
        // Rows are as far apart as the object is wide, even where the screen cuts the area
        // narrower.
        const qsizetype row = qsizetype{y} * object.size.width();
        // Data may stop early. With 25 indices in an object 10 wide, row 2 has 5 pixels left, and
        // row 3 gets -5, so its loop does not run.
        const qsizetype width = std::min<qsizetype>(area.width(), object.indices.size() - row);
        QRgb* target = &canvas[(area.top() + y) * canvasWidth + area.left()];
        for (qsizetype x = 0; x < width; ++x) {
            const auto index = static_cast<std::uint8_t>(object.indices[row + x]);
            target[x] = paintOver(palette[index], target[x]);
        }
    }
}

std::optional<PgsRendering> flatten(std::span<const QRgb> canvas, QSize size)
{
    std::int64_t alphaSum = 0;
    std::int64_t opaque = 0;
    std::int64_t bright = 0;
    for (const QRgb pixel : canvas) {
        alphaSum += qAlpha(pixel);
        if (qAlpha(pixel) >= kOpaqueAlpha) {
            ++opaque;
            bright += std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= kBrightChannel;
        }
    }
    if (alphaSum == 0)
        return std::nullopt;

    // One bright pixel in 20 opaque ones is enough for black, so light letters inside a broad dark
    // outline still count as light. Of 1000 opaque pixels, 50 bright ones give black and 49 give
    // white. Without opaque pixels it is white.
    const int background = opaque > 0 && bright * kOpaquePerBrightPixel >= opaque ? 0 : 255;
    QByteArray rgba(std::ssize(canvas) * 4, Qt::Uninitialized);
    char* out = rgba.data();
    for (const QRgb pixel : canvas) {
        const int alpha = qAlpha(pixel);
        for (const int channel : {qRed(pixel), qGreen(pixel), qBlue(pixel)})
            *out++ = static_cast<char>((channel * alpha + background * (255 - alpha)) / 255);
        *out++ = '\xff';
    }
    return PgsRendering{std::move(rgba), size, alphaSum};
}

}  // namespace

QRgb PgsPaletteEntry::toRgb(int screenHeight) const
{
    // Video range is stretched to full range: luma 16 becomes 0 and 235 becomes 255, while chroma
    // 128 means no colour. Values outside the range are clamped by `byte`.
    const double y = (luma - 16) * 255.0 / 219;
    const double cr = (redChroma - 128) * 255.0 / 224;
    const double cb = (blueChroma - 128) * 255.0 / 224;
    const auto byte = [](double value) {
        return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
    };
    if (screenHeight <= kStandardDefinitionHeight) {
        return qRgba(byte(y + 1.402 * cr), byte(y - 0.34414 * cb - 0.71414 * cr),
                     byte(y + 1.772 * cb), alpha);
    }
    return qRgba(byte(y + 1.5747 * cr), byte(y - 0.1873 * cb - 0.4682 * cr), byte(y + 1.8556 * cb),
                 alpha);
}

PgsObject PgsObject::decode(QSize size, QByteArrayView runLengths)
{
    const qsizetype pixels = qsizetype{size.width()} * size.height();
    PgsObject object{.size = size};
    ByteReader reader(runLengths);
    for (int lines = 0; lines < size.height();) {
        const Run run = readRun(reader);
        // A run that is cut short or would overfill the object ends the decoding, and the pixels
        // before it are kept. This also bounds the memory that damaged data can claim.
        if (!reader.ok() || object.indices.size() + run.length > pixels)
            break;
        object.indices.append(run.length, static_cast<char>(run.colour));
        lines += run.length == 0;
    }
    PgsHash hash;
    // The hash covers the encoded bytes, so equal data sent again under the same id leaves the
    // decoder's signature unchanged.
    for (const char byte : runLengths)
        hash.mix(static_cast<std::uint8_t>(byte));
    object.hash = hash.value;
    return object;
}

std::optional<PgsRendering> composePgsPicture(std::span<const PgsPlacedObject> objects,
                                              const PgsPalette& palette, QSize screen)
{
    QRect bounds;
    std::int64_t drawnPixels = 0;
    for (const PgsPlacedObject& placed : objects) {
        bounds |= visiblePart(placed, screen);
        drawnPixels += placed.object->indices.size();
    }
    // Empty bounds also cover an empty list and objects wholly off the screen. The pixel limit
    // bounds the painting, as an object placed several times counts each time.
    if (bounds.isEmpty() || std::max(bounds.width(), bounds.height()) > kMaxPgsSide
        || drawnPixels == 0 || drawnPixels > kMaxDrawnPixels)
        return std::nullopt;

    // Zeroed pixels are transparent, and later objects are painted over earlier ones.
    std::vector<QRgb> canvas(static_cast<std::size_t>(bounds.width()) * bounds.height());
    for (const PgsPlacedObject& placed : objects) {
        const QRect area = visiblePart(placed, screen).translated(-bounds.topLeft());
        draw(*placed.object, area, palette, canvas, bounds.width());
    }
    return flatten(canvas, bounds.size());
}

}  // namespace vl
