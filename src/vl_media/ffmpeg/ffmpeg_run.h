#pragma once

#include "vl_async/child_process.h"

// What every run of ffmpeg has in common.
namespace vl {

// Runs `request.program` quietly. A run that timed out has no output, and of the error text only
// the end is kept. Cancelling the task kills ffmpeg.
Task<ProcessResult> runFfmpeg(ProcessRequest request);

// An address as it is, and a path in a form that ffmpeg cannot take for an option or a protocol.
QString ffmpegLocation(const QString& source);

// The filter that scales to `width`, keeping the shape.
QString scaleFilter(int width);

// The arguments that take the first real video stream and nothing else.
QStringList videoOnly();

}  // namespace vl
