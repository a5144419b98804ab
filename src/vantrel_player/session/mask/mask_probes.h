#pragma once

#include "vl_ocr/hard_subtitle_probe.h"

// When a probe of an online medium takes its samples, and when it has seen enough.
namespace vl {

// Over screenshots taken while the video plays.
class OnlineMaskProbe {
public:
    explicit OnlineMaskProbe(Duration position);

    bool canCapture(Duration position, bool playingSteadily) const;
    void addSample(Duration position, const QString& text);

    bool isDone() const { return done_; }
    std::optional<HardSubtitleProbeResult> result() const { return judgeHardSubtitleTexts(texts_); }

private:
    Duration firstCaptureAt_;
    std::optional<Duration> firstSampleAt_;
    std::optional<Duration> lastSampleAt_;
    QStringList texts_;
    bool done_ = false;
};

// Over frames grabbed from the stream, from its middle outwards.
class MiddleOutMaskProbe {
public:
    explicit MiddleOutMaskProbe(Duration duration);

    // Absent when the probe is done or has no time left to try.
    std::optional<Duration> takeTimestamp();

    // No text stands for a frame that could not be read.
    void addSample(const std::optional<QString>& text);

    bool isDone() const;

    // Absent when too few frames could be read.
    std::optional<HardSubtitleProbeResult> finish() const;

private:
    bool isConvinced() const;

    std::vector<Duration> timestamps_;
    std::size_t nextIndex_ = 0;
    QStringList texts_;
    int unreadable_ = 0;
};

}  // namespace vl
