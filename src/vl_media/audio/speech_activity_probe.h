#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_core/speech_activity.h"

namespace vl {

// Finds where people speak in a window of a medium's audio, by decoding it on a hidden player of
// its own. Cancelling the task ends the player and removes its file.
class MpvSpeechActivityProbe {
public:
    static constexpr Duration kDefaultWindow = 360s;

    // `source` is a path or an address.
    static Task<Result<SpeechActivity>> analyze(QString source);

    // The first frame lies at the whole second at or before `start`. Fails when nothing can be
    // decoded, and when the window is all silence or all sound.
    static Task<Result<SpeechActivity>> analyzeWindow(QString source, Duration start,
                                                      Duration window = kDefaultWindow);
};

}  // namespace vl
