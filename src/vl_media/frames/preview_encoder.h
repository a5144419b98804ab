#pragma once

#include "vl_async/future.h"

#include <QImage>

// Every preview picture passes through here, so that all have one width and one quality.
namespace vl {

constexpr int kPreviewWidth = 352;

// Rows of pixels in the order blue, green, red and a byte that is ignored.
struct BgraLayout {
    int width = 0;
    int height = 0;
    qsizetype rowStride = 0;
};

// The JPEG of a raw frame, scaled to the preview width. Nothing when the bytes are too few.
std::optional<QByteArray> encodePreviewBgraSync(QByteArrayView bgra, BgraLayout layout);
Future<std::optional<QByteArray>> encodePreviewBgra(QByteArray bgra, BgraLayout layout);

// The same for a frame that is an image already.
Future<std::optional<QByteArray>> encodePreview(QImage frame);

// A picture as a JPEG of at most the preview width. Nothing when it cannot be decoded.
std::optional<QByteArray> shrinkPreviewJpegSync(const QByteArray& jpeg);
Future<std::optional<QByteArray>> shrinkPreviewJpeg(QByteArray jpeg);

}  // namespace vl
