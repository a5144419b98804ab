#pragma once

#include <QImage>

// From the caller's bytes to bitmaps in Format_RGB32. Bad input throws a BridgeError.
namespace vl {

// The image from `bandTop` of its height down; at least its last twentieth.
QImage decodeBandBitmap(const std::uint8_t* png, int length, double bandTop);

QImage bitmapFromRgba(const std::uint8_t* rgba, int width, int height);

// How bright the bitmap is, pixel by pixel, in Format_Grayscale8.
QImage lumaOf(const QImage& bitmap);

// 256 times the luma. Asked of every pixel of a band several times over, so kept inline.
inline int brightnessOf(QRgb pixel)
{
    return 77 * qRed(pixel) + 150 * qGreen(pixel) + 29 * qBlue(pixel);
}

inline int lumaOf(QRgb pixel)
{
    return (brightnessOf(pixel) + 128) >> 8;
}

// In a grid of 8 rows and 9 columns, one bit for each cell that has more bright pixels than its
// right neighbour. 0 for a band smaller than the grid.
std::uint64_t bandHash(const QImage& band);

}  // namespace vl
