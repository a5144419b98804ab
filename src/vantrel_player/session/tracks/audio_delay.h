#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vl {

constexpr int kAudioDelayStepMs = 25;

// The audio delay, in milliseconds, of the sixteen output devices that were added last.
class AudioDelayByDevice {
public:
    // What cannot be read is left out.
    static AudioDelayByDevice decode(const QString& text);
    QString encode() const;

    static int clampMs(std::int64_t ms);

    bool isEmpty() const { return delaysMs_.isEmpty(); }
    std::optional<int> valueFor(const std::optional<QString>& key) const;

    AudioDelayByDevice withValue(const QString& key, int ms) const;
    AudioDelayByDevice without(const QString& key) const;

private:
    using Entry = std::pair<QString, int>;

    QList<Entry> delaysMs_;  // oldest first
};

// `legacyMs` is the one delay of the time before it was kept per device.
int initialAudioDelayMs(const AudioDelayByDevice& byDevice, const std::optional<QString>& deviceKey,
                        int legacyMs);

// A search by halving for how far the sound must be advanced: the learner hears a probe and says
// whether the sound came early or late.
struct AudioDelayCalibration {
    int previousMs = 0;  // restored when the learner cancels
    int lowMs = -1000;
    int highMs = 0;
    int probeMs = -500;
    int probeNumber = 1;

    AudioDelayCalibration tooEarly() const { return narrow(probeMs, highMs); }
    AudioDelayCalibration tooLate() const { return narrow(lowMs, probeMs); }

    bool isSettled() const { return highMs - lowMs <= kAudioDelayStepMs; }
    int settledMs() const;

private:
    AudioDelayCalibration narrow(int low, int high) const;
};

}  // namespace vl
