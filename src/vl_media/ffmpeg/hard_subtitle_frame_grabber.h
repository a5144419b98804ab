#pragma once

#include "vl_async/task.h"
#include "vl_core/time.h"

#include <QString>

namespace vl {

// Cuts single frames out of a medium, large enough to read burnt-in subtitles. A plain value;
// grabs may run side by side and outlive it.
class HardSubtitleFrameGrabber {
public:
    // Nothing when the machine has no ffmpeg.
    static Task<std::optional<HardSubtitleFrameGrabber>> create();

    explicit HardSubtitleFrameGrabber(QString executable) : executable_(std::move(executable)) {}

    // A PNG 960 pixels wide of the path or address `input`, or nothing. Cancelling the task kills
    // ffmpeg.
    Task<std::optional<QByteArray>> grab(const QString& input, Duration at,
                                         const std::optional<QString>& referer = {}) const;

private:
    QString executable_;
};

}  // namespace vl
