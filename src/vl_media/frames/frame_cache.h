#pragma once

#include "vl_core/time.h"

#include <QString>

#include <optional>
#include <vector>

namespace vl {

// A still that stands for the video from `time` on, for the length of `window`.
struct MediaFramePreview {
    Duration time{};
    QByteArray jpeg;
    Duration window{};

    bool covers(Duration position) const
    {
        return time - 50ms <= position && position < time + window;
    }
};

// The last 24 exact frames. Reading does not keep a frame any longer.
class FrameCache {
public:
    // Replaces the frames of `source` that lie within the new one's window.
    void store(const QString& source, MediaFramePreview frame);

    // The nearest frame whose window reaches `position`, on either side.
    std::optional<MediaFramePreview> nearest(const QString& source, Duration position) const;

    // The nearest frame at or up to 10 s before `position`.
    std::optional<MediaFramePreview> earlier(const QString& source, Duration position) const;

    void clear() { frames_.clear(); }

private:
    struct CachedFrame {
        QString source;
        MediaFramePreview frame;
    };

    template <class Fits>
    std::optional<MediaFramePreview> closest(const QString& source, Duration position,
                                             Fits fits) const;

    std::vector<CachedFrame> frames_;  // oldest first
};

}  // namespace vl
