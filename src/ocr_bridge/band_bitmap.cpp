/*
 * Turns PNG or raw RGBA bytes into opaque 32-bit bitmaps, and derives from these a grey image and
 * a 64-bit hash. Both decoders end in `opaque`, whose RGB32 result is what `rowOf` needs to read a
 * row as `QRgb`.
 */
#include "ocr_bridge/band_bitmap.h"

#include "ocr_bridge/bridge_error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace vl {
namespace {

constexpr double kLargestBandTop = 0.95;

std::span<const QRgb> rowOf(const QImage& bitmap, int y)
{
    return {reinterpret_cast<const QRgb*>(bitmap.constScanLine(y)), std::size_t(bitmap.width())};
}

// What is transparent becomes black.
QImage opaque(QImage image)
{
    // Premultiplied channels are already scaled by alpha, so relabelling them as RGB32 leaves the
    // blend over black: half-transparent white becomes mid grey.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (!image.reinterpretAsFormat(QImage::Format_RGB32))
        throw std::bad_alloc();
    return image;
}

}  // namespace

QImage decodeBandBitmap(const std::uint8_t* png, int length, double bandTop)
{
    if (!png || length <= 0)
        throw BridgeError(BridgeError::Code::InvalidArgument, "empty PNG payload");
    const QImage image = QImage::fromData(png, length);
    if (image.isNull())
        throw BridgeError(BridgeError::Code::Failed, "the image cannot be decoded");

    const int height = image.height();
    // With `bandTop` 0.7, an image 100 high keeps its last 30 rows. In an image one row high, 0.6
    // rounds to 1, its whole height, and the image stays uncut.
    const int top = bandTop > 0 ? int(std::lround(std::min(bandTop, kLargestBandTop) * height)) : 0;
    return opaque(0 < top && top < height ? image.copy(0, top, image.width(), height - top)
                                          : image);
}

QImage bitmapFromRgba(const std::uint8_t* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0)
        throw BridgeError(BridgeError::Code::InvalidArgument, "invalid RGBA bitmap");
    // This QImage only borrows `rgba`; the conversion in `opaque` gives the result its own pixels.
    return opaque(QImage(rgba, width, height, QImage::Format_RGBA8888_Premultiplied));
}

QImage lumaOf(const QImage& bitmap)
{
    QImage luma(bitmap.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < luma.height(); ++y) {
        std::ranges::transform(rowOf(bitmap, y), luma.scanLine(y),
                               [](QRgb pixel) { return lumaOf(pixel); });
    }
    return luma;
}

std::uint64_t bandHash(const QImage& band)
{
    constexpr int kRows = 8;
    constexpr int kColumns = 9;
    // On the scale of `brightnessOf`, up to 65280: grey 172 gives 44032 and counts, 171 gives
    // 43776 and doesn't.
    constexpr int kBright = 44000;
    if (band.width() < kColumns || band.height() < kRows)
        return 0;

    std::array<std::array<int, kColumns>, kRows> counts{};
    for (int y = 0; y < band.height(); ++y) {
        auto& cells = counts[y * kRows / band.height()];
        const auto pixels = rowOf(band, y);
        for (std::size_t x = 0; x < pixels.size(); ++x) {
            if (brightnessOf(pixels[x]) >= kBright)
                ++cells[x * kColumns / pixels.size()];
        }
    }

    std::uint64_t hash = 0;
    for (int bit = 0; const auto& cells : counts) {
        // `bit` runs on across rows, so row 2, column 3 sets bit 19. Equal counts leave 0, so a
        // wholly dark band also hashes to 0.
        for (int column = 0; column + 1 < kColumns; ++column, ++bit)
            hash |= std::uint64_t{cells[column] > cells[column + 1]} << bit;
    }
    return hash;
}

}  // namespace vl
