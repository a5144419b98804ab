/*
 * Notices when a player has lost its sound output and tries to get it back. `issue_` is the
 * central state: reports from mpv set or clear it, and `tryRecover` acts only while it is set. A
 * recovery first tries the candidate devices in turn, then reloads the output or reopens the
 * medium. The scope allows one recovery at a time, and a changed device list replaces a running
 * one.
 */
#include "vl_media/engine/audio_recovery.h"

#include "vl_async/waiting.h"
#include "vl_media/engine/audio_devices.h"
#include "vl_media/mpv/mpv_player.h"

#include <QScopeGuard>

namespace vl {
namespace {

constexpr auto kIssue = "音频设备不可用：画面正常播放但没有声音。设备恢复后会自动重接。";
constexpr Duration kOutputWait = 3s;
constexpr Duration kOutputPoll = 200ms;

// The silent output that libmpv falls back to, unless that is the one asked for.
bool isFallback(const QString& output)
{
    // If the null output was asked for through the environment, silence is expected and is no
    // issue.
    return output == "null" && qEnvironmentVariable("VL_AUDIO_OUTPUT") != "null";
}

// Asks a hidden player, since every attempt of the main one makes its picture stand for a moment.
Task<bool> canOpenAnOutput()
{
    const auto probe = MpvPlayer::create({.title = "VantrelPlayer output probe"});
    if (!probe)
        co_return false;
    // The observer holds its own copy of the promise, which answers the same future.
    const Promise<bool> opened;
    (*probe)->observe("current-ao", [opened](const std::optional<QString>& output) {
        if (output)
            opened.resolve(!isFallback(*output));
    });
    (*probe)->open({.address = "av://lavfi:anullsrc"});
    // No report within the limit counts as true, so only a definite fallback, or a probe that
    // cannot be made, holds a recovery back.
    co_return (co_await waitAtMost(opened.future(), kOutputWait)).value_or(true);
}

}  // namespace

std::optional<QString> classifyAudioOutputIssue(const QString& message)
{
    const auto has = [&](const char* words) {
        return message.contains(words, Qt::CaseInsensitive);
    };
    // "fail" alone is too broad: "Failed to open audio device" matches, "Failed to load subtitles"
    // does not.
    const bool failed = has("could not open/initialize audio device") || has("-> no sound")
                        || has("iaudioclient")
                        || (has("fail") && (has("audio device") || has("audio output")));
    return failed ? std::optional<QString>(kIssue) : std::nullopt;
}

AudioRecovery::AudioRecovery(MpvPlayer& player, AudioDevices& devices,
                             std::function<Task<Result<>>()> reopen)
    : player_(player), devices_(devices), reopen_(std::move(reopen))
{
    player.observe("current-ao", [this](const std::optional<QString>& output) {
        if (output)
            onOutput(*output);
    });
    connect(&devices, &AudioDevices::listChanged, this, [this] {
        if (issue_)
            recovering_.cancel();  // it works from the list before
        // Returns at once without an issue. With one, the cancel above is needed, since a running
        // recovery would turn this attempt down.
        tryRecover();
    });
    // The output can outlast a medium, and is then not reported again.
    connect(&player, &MpvPlayer::tracksChanged, this, [this] {
        if (onFallback_ && !player_.status().audioTracks.empty())
            setIssue(kIssue);
    });
}

bool AudioRecovery::markAudioIssue(const QString& message)
{
    const std::optional<QString> issue = classifyAudioOutputIssue(message);
    // Set directly and without `issueChanged`; the caller learns of it from the return value. A
    // message that does not match leaves an earlier issue in place.
    if (issue)
        issue_ = issue;
    return issue.has_value();
}

void AudioRecovery::reset()
{
    recovering_.cancel();
    issue_.reset();
}

Future<Result<>> AudioRecovery::tryRecover()
{
    // Ok here only means that there was nothing to start, not that sound is back.
    if (!issue_ || recovering_.isRunning() || player_.isClosed())
        return readyFuture<Result<>>(Ok());
    return recovering_.start(recover());
}

void AudioRecovery::onOutput(const QString& output)
{
    onFallback_ = isFallback(output);
    setIssue(onFallback_ ? std::optional<QString>(kIssue) : std::nullopt);
}

void AudioRecovery::setIssue(std::optional<QString> issue)
{
    // Compares the old value with the new one, so repeated reports of the same state emit nothing.
    if (std::exchange(issue_, issue) != issue)
        emit issueChanged();
}

Task<Result<>> AudioRecovery::recover()
{
    // While no output can be opened, the main player is left alone and the issue stays for a later
    // attempt.
    if (onFallback_ && !co_await canOpenAnOutput())
        co_return Ok();
    bool switched = false;
    // Acts on every way out once a device was tried, success included, so the player is not left
    // tied to a named device.
    const auto backToAutomatic = qScopeGuard([&] {
        if (switched)
            player_.set("audio-device", "auto");
    });
    for (const QString& device : devices_.candidates()) {
        switched = true;
        if (co_await player_.set("audio-device", device) && co_await audioOutputReturns())
            co_return Ok();
    }
    // On the fallback the audio track is alive, so a new output is all that it takes.
    if (onFallback_)
        co_await player_.command({"ao-reload"});
    else if (const Result<> reopened = co_await reopen_(); !reopened)
        co_return reopened;
    // The answer is not passed on: it clears the issue if sound returns, and otherwise `issue_`
    // stays set while the attempt itself counts as done.
    co_await audioOutputReturns();
    co_return Ok();
}

Task<bool> AudioRecovery::audioOutputReturns()
{
    // Up to 15 polls, 3 s at 200 ms each; the time the player takes to answer is not counted.
    for (Duration waited{}; waited < kOutputWait; waited += kOutputPoll) {
        const QString output = (co_await player_.get("current-ao")).trimmed();
        if (!output.isEmpty() && !isFallback(output)) {
            // Clears the issue without waiting for the observer, whose later report of the same
            // output then changes nothing.
            setIssue(std::nullopt);
            co_return true;
        }
        co_await sleep(kOutputPoll);
    }
    co_return false;
}

}  // namespace vl
