/*
 * Makes tones that stand for speech and runs a PulseAudio server to play them on. Samples go
 * through `paplay` into the null sink `room`, and the source `microphone` repeats that sink's
 * monitor, so a recorder hears what is said. The server's pid file under XDG_RUNTIME_DIR tells
 * which process to freeze or thaw, and whether the last server is gone before the next one starts.
 */
#include "support/speech.h"

#include "support/waiting.h"
#include "vl_async/child_process.h"

#include <numbers>

namespace vl::test {

// At 16,000 samples a second, a tone of 400 ms has 6,400. The amplitude climbs from 0 over the
// first 80 samples and falls over the last 80, so neighbouring tones join near zero. A tone of 0
// hertz has a sine of 0 throughout and is silence.
VoiceSamples tones(const std::vector<Tone>& sequence)
{
    constexpr double kAmplitude = 10000;
    VoiceSamples samples;
    for (const Tone& tone : sequence) {
        // Faded in and out, for a click has every pitch.
        const int count = qRound(toSeconds(tone.length) * kVoiceSampleRate);
        for (int i = 0; i < count; ++i) {
            const double fade = std::min({i, count - i, 80}) / 80.0;
            const double angle = 2 * std::numbers::pi * tone.hertz * i / kVoiceSampleRate;
            samples.push_back(std::int16_t(kAmplitude * fade * std::sin(angle)));
        }
    }
    return samples;
}

void installToneModels(const QString& folder)
{
    QDir().mkpath(folder);
    // With -T the contents land in `folder` itself, not in a subfolder, although `folder` already
    // exists.
    runTool("cp", {"-rT", QCoreApplication::applicationDirPath() + "/../tone_models", folder});
}

namespace {

bool serverAnswers()
{
    return await(runProcess({.program = "pactl", .arguments = {"info"}})).succeeded();
}

// The process of the last server of this home, while it lives or is not yet reaped: a new server
// takes it for one that still runs and does not start.
QString lastServer()
{
    QFile pid(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/pid");
    return pid.open(QIODevice::ReadOnly) ? "/proc/" + pid.readAll().trimmed() : QString();
}

}  // namespace

VirtualMicrophone::VirtualMicrophone()
{
    startServer();
}

void VirtualMicrophone::startServer()
{
    // With no pid file the path is empty and counts as gone, so a first start does not wait.
    if (!eventually([] { return !QFileInfo::exists(lastServer()); }))
        throw std::runtime_error("the last sound server is not reaped");
    // -n skips the default configuration, so only these two modules load, and the idle time of -1
    // keeps the server up without clients.
    server_.start(runProcess({.program = "pulseaudio",
                              .arguments = {"-n", "--exit-idle-time=-1", "-L",
                                            "module-null-sink sink_name=room norewinds=1", "-L",
                                            "module-native-protocol-unix"}}));
    if (!eventually(serverAnswers))
        throw std::runtime_error("no sound server");
    // Modules die with their server, so after a restart the microphone has to be loaded again.
    if (pluggedIn_)
        plugIn();
}

VirtualMicrophone::~VirtualMicrophone()
{
    if (frozen_)
        thawServer();  // a frozen server would not end
}

void VirtualMicrophone::freezeServer()
{
    // `lastServer` answers a path such as "/proc/123", whose file name is the process number.
    runTool("kill", {"-STOP", QFileInfo(lastServer()).fileName()});
    frozen_ = true;
}

void VirtualMicrophone::thawServer()
{
    runTool("kill", {"-CONT", QFileInfo(lastServer()).fileName()});
    frozen_ = false;
}

void VirtualMicrophone::stopServer()
{
    server_.cancel();
    if (!eventually([] { return !serverAnswers(); }))
        throw std::runtime_error("the sound server lives on");
}

void VirtualMicrophone::plugIn()
{
    // A monitor of the speakers is no microphone to the recorder.
    runTool("pactl", {"load-module", "module-remap-source", "master=room.monitor",
                      "source_name=microphone"});
    pluggedIn_ = true;
}

void VirtualMicrophone::say(const VoiceSamples& samples)
{
    if (const ProcessResult said = await(saying(samples)); !said.succeeded())
        throw std::runtime_error(("paplay failed: " + said.errorText).toStdString());
}

// The file is written before the task is returned, so `samples` may go away at once, but this
// object has to outlive the playback, for its folder holds the file. The raw samples are passed on
// in the machine's byte order, which has to be little-endian to match s16le.
Task<ProcessResult> VirtualMicrophone::saying(const VoiceSamples& samples)
{
    const QString file = folder_.write("voice.raw", {reinterpret_cast<const char*>(samples.data()),
                                                     qsizetype(std::span(samples).size_bytes())});
    return runProcess({.program = "paplay",
                       .arguments = {"--device=room", "--raw", "--format=s16le", "--rate=16000",
                                     "--channels=1", file}});
}

// Remapping the monitor is itself listed as a source output, so only outputs of clients, which
// come through the native protocol, count.
bool VirtualMicrophone::isInUse() const
{
    return runTool("pactl", {"list", "short", "source-outputs"}).contains("protocol-native");
}

}  // namespace vl::test
