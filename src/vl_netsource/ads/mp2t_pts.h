#pragma once

#include "vl_core/time.h"

#include <QByteArrayView>

#include <optional>

namespace vl {

constexpr char kTsSyncByte = 0x47;

// The first video time stamp in MPEG-TS bytes; without video, the first of any stream.
std::optional<Duration> firstVideoPtsUs(QByteArrayView bytes);

}  // namespace vl
