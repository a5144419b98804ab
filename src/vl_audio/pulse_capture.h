#pragma once

#include "vl_core/result.h"
#include "vl_core/voice_samples.h"

#include <QObject>

#include <functional>
#include <thread>

namespace vl {

// The microphones of the sound server, through its own client library. Every call makes a
// connection of its own, so a server that went away and came back is simply found again.

// The source to record from: the default one unless that is a monitor of the speakers, else the
// first microphone; absent when there is none. Fails when no sound server answers, and so when it
// says nothing for a few seconds, as a frozen one. Blocks for one exchange with the server, at most
// those seconds: call it on a worker.
Result<std::optional<QByteArray>> findMicrophone();

// One recording at 16 kHz mono from the microphone of `findMicrophone`, on a thread that owns the
// connection. The events come on the UI thread, in this order: `opened` once, then blocks, then
// possibly `lost`, and last `ended`. None comes after destruction.
class PulseCapture {
public:
    struct Events {
        std::function<void(Result<>)> opened;  // fails as `ShadowingRecorder::start` does
        std::function<void(VoiceSamples)> block;
        std::function<void()> lost;   // the server went away
        std::function<void()> ended;  // nothing more will come
    };

    explicit PulseCapture(Events events);
    ~PulseCapture();  // closes the stream; the thread ends within one turn of its loop

    // Lets go of the microphone now. What it heard until then still comes, however busy the UI
    // thread was meanwhile; then the thread ends by itself.
    void close();

private:
    void run(const std::stop_token& stop);
    void record(const std::stop_token& stop);
    void post(std::function<void(Events&)> event);

    Events events_;
    QObject relay_;  // the events' receiver: with it go those not yet delivered
    std::jthread thread_;
};

}  // namespace vl
