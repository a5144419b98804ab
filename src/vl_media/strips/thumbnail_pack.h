#pragma once

#include "vl_core/time.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace vl {

struct ThumbnailTile {
    Duration time{};
    QByteArray jpeg;
    Duration interval{};
};

// One chunk of a strip, and its file format "VLTS".
struct ThumbnailPack {
    std::int64_t startSecond = 0;
    Duration interval = 1s;
    int width = 0;
    int height = 0;
    QList<QByteArray> frames;  // a JPEG for each tile
    QByteArray file;           // after `decode`, the bytes that `frames` are views of

    QByteArray encode() const;

    // Nothing unless every tile lies within `bytes`.
    static std::optional<ThumbnailPack> decode(const QByteArray& bytes);

    // The tile owns its bytes.
    std::optional<ThumbnailTile> tileAtSecond(std::int64_t second) const;
};

}  // namespace vl
