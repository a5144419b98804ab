/*
 * Formats a byte count in the largest fitting unit. The unit is chosen before rounding, so a size
 * just under kMiB still reads in KB.
 */
#pragma once

#include "vl_core/bytes.h"

#include <QString>

namespace vl {

// "512 B", "12 KB", "1.5 MB", "1.25 GB"
inline QString readableSize(std::int64_t bytes)
{
    const auto in = [bytes](std::int64_t unit, int decimals) {
        return QString::number(double(bytes) / double(unit), 'f', decimals);
    };
    if (bytes < kKiB)
        return in(1, 0) + " B";
    if (bytes < kMiB)
        return in(kKiB, 0) + " KB";
    return bytes < kGiB ? in(kMiB, 1) + " MB" : in(kGiB, 2) + " GB";
}

}  // namespace vl
