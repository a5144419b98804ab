#pragma once

#include <QByteArray>

#include <optional>

namespace vl {

// Inflates a zlib or gzip stream. Absent when it is damaged, cut short or longer than `maxBytes`.
std::optional<QByteArray> inflateBytes(QByteArrayView compressed, qsizetype maxBytes);

// A zlib stream. `level` runs from 1 (fastest) to 9 (smallest).
QByteArray deflateBytes(QByteArrayView bytes, int level = 6);

}  // namespace vl
