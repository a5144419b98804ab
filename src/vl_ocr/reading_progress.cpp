/*
 * Each report overwrites one part's figures or counts a look taken, then recomputes a single
 * estimate over all parts.
 */
#include "vl_ocr/reading_progress.h"

#include <algorithm>

namespace vl {

Duration ReadingProgress::read(std::size_t index, Duration length, std::size_t looks)
{
    Part& part = partAt(index);
    part.read = length;
    part.looks = looks;
    return told();
}

Duration ReadingProgress::willLook(std::size_t index, std::size_t looks)
{
    Part& part = partAt(index);
    part.looks = looks;
    return told();
}

Duration ReadingProgress::looked()
{
    ++looked_;
    return told();
}

ReadingProgress::Part& ReadingProgress::partAt(std::size_t index)
{
    if (parts_.size() <= index)
        parts_.resize(index + 1);
    return parts_[index];
}

Duration ReadingProgress::told()
{
    double read = 0;
    double looks = 0;
    for (const Part& part : parts_) {
        read += toSeconds(part.read);
        looks += double(part.looks);
    }
    const double film = toSeconds(duration_);
    read = std::min(read, film);
    // With 100 s of film, 50 s read, 10 looks called for and none taken, 10 more are expected:
    // work is 100 + 20 * 2.4 = 148 s, and the estimate about 33.8 s.
    const double looksToCome = read > 0 ? looks / read * (film - read) : 0;
    const double worth = toSeconds(kLookWorth);
    const double work = film + (looks + looksToCome) * worth;
    const double done = read + std::min(double(looked_), looks) * worth;
    const Duration now = std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(work > 0 ? film * std::min(1.0, done / work) : 0));
    // Newly called-for looks raise the work and can lower the estimate; the highest told so far
    // stands.
    told_ = std::max(told_, now);
    return told_;
}

}  // namespace vl
