#pragma once

#include <QStringList>

#include <optional>

namespace vl {

struct MagnetLink {
    std::optional<QByteArray> infoHash;  // 20 bytes; absent when the link names no usable one
    QStringList trackers;                // http, https and udp only, each once

    // Absent when `text` is not a magnet link at all.
    static std::optional<MagnetLink> parse(const QString& text);
};

}  // namespace vl
