#pragma once

#include "vl_core/time.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vl {

// One media item that the learner opened.
struct MediaRef {
    QString id;
    QString displayName;
    std::optional<QString> lastKnownPath;  // a local path, or the address of an online item
    std::optional<QString> contentHash;
    std::optional<Duration> duration;
    std::optional<QByteArray> bookmark;  // opaque; handed over with a picked file
    std::optional<Timestamp> openedAt;   // orders the recent list

    // Whether the path is an http, https or magnet address, or a .torrent file: the medium comes
    // from elsewhere.
    bool isOnline() const;

    MediaRef copyWith(std::optional<Duration> newDuration) const;

    bool operator==(const MediaRef&) const = default;
};

}  // namespace vl
