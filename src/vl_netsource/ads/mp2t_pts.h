#pragma once

#include "vl_core/time.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace vl {

constexpr char kTsSyncByte = 0x47;

// A time on the 33-bit, 90 kHz MPEG-TS clock, counted round the clock from its zero.
Duration fromMpegTsTicks(std::uint64_t ticks);

// The shorter way round the MPEG-TS clock between two of its times, given one less the other.
Duration roundMpegTsClock(Duration difference);

// The first video time stamp in MPEG-TS bytes; without video, the first of any stream.
std::optional<Duration> firstVideoPtsUs(QByteArrayView bytes);

// Moves every time stamp and clock reference of whole MPEG-TS packets by `shift`, rounded to the
// 90 kHz clock, wrapping as the 33-bit clock does.
void shiftMp2tClock(QByteArray& bytes, Duration shift);

// A clock that starts again where two encodes were put end to end, each counted from zero, or that
// leaps, makes a player's position wrong from there on. This follows the joins of a title's
// segments in order and answers the shift that puts the segment after each one on one clock with
// those before it: a clock that does not go on within `kClockSlack` of where the last one ended
// is moved, with all after it, to go on from there.
class OneClock {
public:
    static constexpr Duration kClockSlack = 1s;

    // `endBefore`: where the segment before the join ends on its own clock; `startAfter`: where
    // the one after it begins on its own.
    Duration join(Duration endBefore, Duration startAfter);
    Duration shift() const { return shift_; }

private:
    Duration shift_{};
};

}  // namespace vl
