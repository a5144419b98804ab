#pragma once

#include "vl_core/bytes.h"
#include "vl_core/result.h"

namespace vl {

constexpr std::int64_t kMaxSubtitleBytes = 8 * kMiB;

// The subtitle in a download, which is a ZIP archive, gzip or the file itself. Of several in an
// archive it is the largest, of `episode` where their names tell episodes. Nothing touches the
// disk, and no more than kMaxSubtitleBytes are unpacked. Blocks.
Result<QByteArray> unpackSubtitle(const QByteArray& download, std::optional<int> episode = {});

}  // namespace vl
