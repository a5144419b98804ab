#pragma once

#include "vl_async/task.h"
#include "vl_core/time.h"

#include <QString>

#include <vector>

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

    // The PNGs that `grab` cuts at each of `times` (in order, none before 0), all cut in one
    // decoding from the key frame before the first: a frame between two of them is decoded once,
    // where grabs of each would decode it again for every later time that shares its key frame.
    // One answer for each time, nothing where its frame was not cut. Cancelling the task kills
    // ffmpeg.
    Task<std::vector<std::optional<QByteArray>>> grabRun(std::vector<Duration> times,
                                                         const QString& input) const;

private:
    QString executable_;
};

}  // namespace vl
