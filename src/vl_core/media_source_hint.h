#pragma once

#include "vl_core/time.h"

#include <QString>

#include <optional>

namespace vl {

// The request context under which an online item was last played, so that it can play again.
struct MediaSourceHint {
    QString uri;
    std::optional<QString> referer;
    std::optional<QString> userAgent;
    Timestamp savedAt{};

    bool operator==(const MediaSourceHint&) const = default;
};

}  // namespace vl
