#pragma once

#include "vl_core/time.h"

#include <cstddef>
#include <vector>

namespace vl {

// How far the reading of a film has come, told as a time within it. The parts' passes through
// their samples cover the film; the closer looks that their readings call for come after, each
// worth the film time that a pass takes as long over: a look decodes its frames from the key
// frame before them, a second or some seconds of film, and reads a few of them. Looks that no
// reading has called for yet are taken to come as often as they have so far, so that the time
// told does not reach the film's end while the looks are still to come; it never goes back.
class ReadingProgress {
public:
    static constexpr Duration kLookWorth = 2400ms;

    explicit ReadingProgress(Duration duration) : duration_(duration) {}

    // Part `index` has read `length` from its start, and its readings so far call for about
    // `looks`.
    Duration read(std::size_t index, Duration length, std::size_t looks);

    // The looks that part `index` takes, now that its readings are whole; `index` beyond the
    // parts names the looks across their edges.
    Duration willLook(std::size_t index, std::size_t looks);

    // One more look was taken.
    Duration looked();

private:
    struct Part {
        Duration read{};
        std::size_t looks = 0;
    };

    Part& partAt(std::size_t index);
    Duration told();

    Duration duration_;
    std::vector<Part> parts_;
    std::size_t looked_ = 0;
    Duration told_{};
};

}  // namespace vl
