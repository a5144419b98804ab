#pragma once

#include <QBuffer>
#include <QImage>

#include <optional>

namespace vl {

// `image` as a file of `format`, "JPEG" or "PNG". Nothing for a null image.
inline std::optional<QByteArray> encodeImage(const QImage& image, const char* format,
                                             int quality = -1)
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format, quality))
        return std::nullopt;
    return buffer.data();
}

}  // namespace vl
