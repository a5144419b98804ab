#pragma once

#include "support/files.h"
#include "vl_async/child_process.h"
#include "vl_async/scope.h"
#include "vl_core/time.h"
#include "vl_core/voice_samples.h"

namespace vl::test {

// What the models of `installToneModels` take for "hello" and "world", in hertz.
constexpr int kHello = 400;
constexpr int kWorld = 2500;
constexpr int kSilence = 0;

struct Tone {
    int hertz;
    Duration length = 400ms;
};

VoiceSamples tones(const std::vector<Tone>& sequence);

// Puts a tiny recogniser and a tiny phoneme model into a models folder.
void installToneModels(const QString& folder);

// A private sound server, at first without a microphone.
class VirtualMicrophone {
public:
    VirtualMicrophone();
    ~VirtualMicrophone();

    void plugIn();

    // The server dies, as in a crash, and later starts again with the microphone as it was.
    void stopServer();
    void startServer();

    // The server stops answering, as a process that hangs, and later goes on.
    void freezeServer();
    void thawServer();

    // Returns when it has been said.
    void say(const VoiceSamples& samples);

    // Runs until it has been said, however busy the caller is meanwhile.
    Task<ProcessResult> saying(const VoiceSamples& samples);

    bool isInUse() const;

private:
    TempFolder folder_;
    bool pluggedIn_ = false;
    bool frozen_ = false;
    Scope server_;
};

}  // namespace vl::test
