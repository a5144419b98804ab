#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRgb>
#include <QSize>

#include <array>
#include <optional>
#include <span>

// The pixels of Blu-ray subtitles: colours, run-length bitmaps and their composition.
namespace vl {

// No object and no composed picture is wider or taller.
constexpr int kMaxPgsSide = 4096;
constexpr std::int64_t kMaxPgsPixels = std::int64_t{kMaxPgsSide} * kMaxPgsSide;

using PgsPalette = std::array<QRgb, 256>;

struct PgsPaletteEntry {
    int luma;
    int redChroma;
    int blueChroma;
    int alpha;

    // By BT.601 on a standard-definition screen, else by BT.709.
    QRgb toRgb(int screenHeight) const;
};

struct PgsObject {
    QSize size;
    QByteArray indices;  // row by row, as far as the data reached; the rest is transparent
    std::uint64_t hash = 0;

    static PgsObject decode(QSize size, QByteArrayView runLengths);
};

struct PgsPlacedObject {
    const PgsObject* object;
    QPoint position;
};

struct PgsRendering {
    QByteArray rgba;  // opaque
    QSize size;
    std::int64_t alphaSum = 0;  // before flattening: how much of a fade had been reached
};

// The bounding box of the objects' visible parts: light text on black or dark text on white.
// Absent when nothing shows, and when the picture would be too large.
std::optional<PgsRendering> composePgsPicture(std::span<const PgsPlacedObject> objects,
                                              const PgsPalette& palette, QSize screen);

// The 64-bit FNV-1a hash, over values of any width.
struct PgsHash {
    std::uint64_t value = 14695981039346656037U;

    void mix(std::uint64_t next) { value = (value ^ next) * 1099511628211U; }
};

}  // namespace vl
