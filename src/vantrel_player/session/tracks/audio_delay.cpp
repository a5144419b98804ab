/*
 * Keeps audio delays per output device as JSON text, and halves the range in which calibration
 * looks for the right one. AudioDelayByDevice works as a value: withValue() and without() answer a
 * changed copy, which the caller has to keep. Delays are held within a second either way, both
 * when decoded and when set.
 */
#include "vantrel_player/session/tracks/audio_delay.h"

#include "vl_core/json.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

constexpr int kMaxDevices = 16;
constexpr int kMaxDelayMs = 1000;

}  // namespace

AudioDelayByDevice AudioDelayByDevice::decode(const QString& text)
{
    AudioDelayByDevice result;
    const Json json = parseJson(text.toUtf8());
    if (!json.is_object())
        return result;
    for (const auto& [key, value] : json.items()) {
        // Clamped before it is rounded, so that a number like 1e12 becomes 1000 and cannot
        // overflow. Entries after the sixteenth are ignored.
        if (const auto ms = jsonNumber(value); ms && result.delaysMs_.size() < kMaxDevices)
            result.delaysMs_.append(
                {QString::fromStdString(key),
                 std::lround(std::clamp<double>(*ms, -kMaxDelayMs, kMaxDelayMs))});
    }
    return result;
}

QString AudioDelayByDevice::encode() const
{
    Json json = Json::object();
    for (const auto& [key, ms] : delaysMs_)
        json[key.toStdString()] = ms;
    return toJsonText(json);
}

int AudioDelayByDevice::clampMs(std::int64_t ms)
{
    return static_cast<int>(std::clamp<std::int64_t>(ms, -kMaxDelayMs, kMaxDelayMs));
}

std::optional<int> AudioDelayByDevice::valueFor(const std::optional<QString>& key) const
{
    // An empty key equals no entry, so an unknown device has no value.
    const auto entry = std::ranges::find(delaysMs_, key, &Entry::first);
    return entry == delaysMs_.end() ? std::nullopt : std::optional(entry->second);
}

AudioDelayByDevice AudioDelayByDevice::withValue(const QString& key, int ms) const
{
    AudioDelayByDevice copy = *this;
    // A known device keeps its place in the list; only a new one is appended. A seventeenth pushes
    // out the first.
    if (const auto entry = std::ranges::find(copy.delaysMs_, key, &Entry::first);
        entry != copy.delaysMs_.end())
        entry->second = clampMs(ms);
    else
        copy.delaysMs_.append({key, clampMs(ms)});
    if (copy.delaysMs_.size() > kMaxDevices)
        copy.delaysMs_.removeFirst();
    return copy;
}

AudioDelayByDevice AudioDelayByDevice::without(const QString& key) const
{
    AudioDelayByDevice copy = *this;
    copy.delaysMs_.removeIf([&](const Entry& entry) { return entry.first == key; });
    return copy;
}

int initialAudioDelayMs(const AudioDelayByDevice& byDevice, const std::optional<QString>& deviceKey,
                        int legacyMs)
{
    // The old single delay counts only while no device has an entry and the current one is known.
    return byDevice.isEmpty() && deviceKey ? legacyMs : byDevice.valueFor(deviceKey).value_or(0);
}

int AudioDelayCalibration::settledMs() const
{
    // The middle, rounded to a whole step: from -125 to 0 it is -62.5, or -2.5 steps, which rounds
    // away from zero to -3 and gives -75.
    const auto steps = static_cast<int>(std::lround((lowMs + highMs) / 2.0 / kAudioDelayStepMs));
    return std::clamp(steps * kAudioDelayStepMs, lowMs, highMs);
}

AudioDelayCalibration AudioDelayCalibration::narrow(int low, int high) const
{
    AudioDelayCalibration next{
        .previousMs = previousMs, .lowMs = low, .highMs = high, .probeNumber = probeNumber + 1};
    next.probeMs = next.settledMs();
    return next;
}

}  // namespace vl
