#pragma once

#include "vl_core/entities/cue.h"

#include <span>

namespace vl {

// The cues' plain texts as SRT, in the order given and numbered from 1. A cue without text, or one
// that does not start before it ends, is left out. A negative time is written as zero. Blocks are
// parted by a blank line, and the text ends with the last block's line end, as players write it.
QString serializeSrt(std::span<const Cue> cues);

}  // namespace vl
