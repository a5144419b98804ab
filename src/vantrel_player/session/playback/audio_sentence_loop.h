#pragma once

#include "vl_async/scope.h"
#include "vl_core/sentence_segmentation.h"

#include <functional>

namespace vl {

// The sentences found in one stretch of a medium's audio. All times are media time.
struct AudioSentenceWindow {
    Duration start{};
    Duration end{};
    std::vector<SentenceSegment> segments;  // in order, never empty

    // Near its edges a window may have cut a sentence in two.
    bool serves(Duration position) const;

    // The segment at `time`, else the closest; of two as close, the earlier.
    SentenceSegment nearest(Duration time) const;

    std::optional<SentenceSegment> previousBefore(Duration time) const;
    std::optional<SentenceSegment> nextAfter(Duration time) const;
};

// Finds the sentences of a medium without subtitles by listening for pauses, a window at a time.
class AudioSentenceLoop {
public:
    static constexpr Duration kWindowLength = 240s;

    // Answers the speech activity of the window that begins at the given time.
    using Analyzer = std::function<Task<Result<SpeechActivity>>(QString address, Duration start)>;

    // `duration` is zero when it is not known.
    AudioSentenceLoop(Analyzer analyze, QString address, Duration duration)
        : analyze_(std::move(analyze)), address_(std::move(address)), duration_(duration)
    {}

    bool isFor(const QString& address, Duration duration) const
    {
        return address == address_ && duration == duration_;
    }

    // Always a whole second, for that is where the decoder starts.
    Duration windowStartFor(Duration position) const;

    // The last window, when there is no better one for `position`.
    const AudioSentenceWindow* windowAt(Duration position) const;

    // The window for `position`. With `force`, the one centred on it even if the last would serve.
    Future<Result<AudioSentenceWindow>> ensure(Duration position, bool force = false);

private:
    struct Analysis {
        Duration start;
        Future<Result<AudioSentenceWindow>> result;
    };

    Task<Result<AudioSentenceWindow>> analyze(Duration start);

    Analyzer analyze_;
    QString address_;
    Duration duration_;
    std::optional<AudioSentenceWindow> window_;
    std::optional<Analysis> latest_;
    Scope scope_;
};

}  // namespace vl
