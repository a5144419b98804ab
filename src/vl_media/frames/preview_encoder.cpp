/*
 * Turns raw BGRA frames, images and existing JPEGs into small JPEG previews, all by way of jpegOf.
 * The variants that answer a Future run the same work on a worker, with copies of their arguments.
 */
#include "vl_media/frames/preview_encoder.h"

#include "vl_async/worker.h"
#include "vl_media/image_bytes.h"

namespace vl {
namespace {

std::optional<QByteArray> jpegOf(const QImage& image, int width)
{
    constexpr int kQuality = 80;
    return encodeImage(image.scaledToWidth(width, Qt::SmoothTransformation), "JPEG", kQuality);
}

}  // namespace

std::optional<QByteArray> encodePreviewBgraSync(QByteArrayView bgra, BgraLayout layout)
{
    // Dividing rather than multiplying keeps these checks from overflowing. A width of 352 needs a
    // stride of 1408: 1407 / 4 gives 351 and is refused.
    if (layout.width <= 0 || layout.height <= 0 || layout.rowStride / 4 < layout.width
        || bgra.size() / layout.height < layout.rowStride)
        return std::nullopt;
    const QImage raw(reinterpret_cast<const uchar*>(bgra.data()), layout.width, layout.height,
                     layout.rowStride, QImage::Format_ARGB32);
    return jpegOf(raw.convertToFormat(QImage::Format_RGB32), kPreviewWidth);
}

Future<std::optional<QByteArray>> encodePreviewBgra(QByteArray bgra, BgraLayout layout)
{
    return runOnWorker([=] { return encodePreviewBgraSync(bgra, layout); });
}

Future<std::optional<QByteArray>> encodePreview(QImage frame)
{
    return runOnWorker([=] { return jpegOf(frame, kPreviewWidth); });
}

std::optional<QByteArray> shrinkPreviewJpegSync(const QByteArray& jpeg)
{
    const QImage image = QImage::fromData(jpeg);
    // Scaling would also enlarge, so the smaller width is taken: 200 stays 200, and 1000 becomes
    // 352.
    return image.isNull() ? std::nullopt : jpegOf(image, std::min(image.width(), kPreviewWidth));
}

Future<std::optional<QByteArray>> shrinkPreviewJpeg(QByteArray jpeg)
{
    return runOnWorker([=] { return shrinkPreviewJpegSync(jpeg); });
}

}  // namespace vl
