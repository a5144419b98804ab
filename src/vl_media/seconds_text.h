#pragma once

#include "vl_core/time.h"

#include <QString>

// How times are written for libmpv and ffmpeg.
namespace vl {

// Rounded to milliseconds: "61.234", "-0.125".
inline QString secondsText(Duration time)
{
    return QString::number(toSeconds(time), 'f', 3);
}

// Cut to milliseconds, so that a seek never passes the frame that it means.
inline QString seekText(Duration time)
{
    return secondsText(std::chrono::milliseconds(wholeMilliseconds(time)));
}

}  // namespace vl
