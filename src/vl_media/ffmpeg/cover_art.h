#pragma once

#include "vl_async/serial_queue.h"

namespace vl {

// The picture attached to the local file `media`, as a JPEG 352 pixels wide, or nothing.
Task<std::optional<QByteArray>> extractEmbeddedCover(QString executable, QString media);

// The brightness from 0 to 255, over every `step`-th pixel of every `step`-th row. Nothing when
// `jpeg` is no picture.
std::optional<double> meanLumaOfJpeg(const QByteArray& jpeg, int step = 2);

// Cover jobs run one after another, whether or not the one before failed.
using CoverTaskQueue = SerialQueue;

}  // namespace vl
