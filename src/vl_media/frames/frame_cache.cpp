/*
 * Keeps captured frames in a short list, in the order they were stored, and searches it from front
 * to back. Storing puts a frame at the back and drops the front one once the list is over
 * capacity. Both lookups share one search and differ only in the test that a frame must pass.
 */
#include "vl_media/frames/frame_cache.h"

namespace vl {
namespace {

constexpr std::size_t kCapacity = 24;
constexpr Duration kEarlierReach = 10s;

}  // namespace

void FrameCache::store(const QString& source, MediaFramePreview frame)
{
    // With a window of 2 s, a new frame at 11.5 s replaces one at 10 s.
    std::erase_if(frames_, [&](const CachedFrame& old) {
        return old.source == source && abs(old.frame.time - frame.time) <= frame.window;
    });
    frames_.push_back({source, std::move(frame)});
    if (frames_.size() > kCapacity)
        frames_.erase(frames_.begin());
}

template <class Fits>
std::optional<MediaFramePreview> FrameCache::closest(const QString& source, Duration position,
                                                     Fits fits) const
{
    std::optional<MediaFramePreview> best;
    for (const auto& [from, frame] : frames_) {
        // Strictly closer, so of two equally near frames the one stored first wins.
        const bool closer = !best || abs(frame.time - position) < abs(best->time - position);
        if (from == source && closer && fits(frame))
            best = frame;
    }
    return best;
}

std::optional<MediaFramePreview> FrameCache::nearest(const QString& source, Duration position) const
{
    return closest(source, position, [&](const MediaFramePreview& frame) {
        return abs(frame.time - position) <= frame.window;
    });
}

std::optional<MediaFramePreview> FrameCache::earlier(const QString& source, Duration position) const
{
    return closest(source, position, [&](const MediaFramePreview& frame) {
        return frame.time <= position && position - frame.time <= kEarlierReach;
    });
}

}  // namespace vl
