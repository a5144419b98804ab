#pragma once

#include "vl_async/serial_queue.h"
#include "vl_core/time.h"

#include <QHash>

namespace vl {

// Measures the silence before a clip's sound, one clip at a time. An answer is kept for as long as
// the file keeps its length.
class MpvAudioOnsetProbe {
public:
    // Less a lead of 50 ms; zero when it cannot be measured, and once disposed.
    Future<Duration> leadingSilence(QString path);

    void dispose() { disposed_ = true; }

private:
    struct CachedOnset {
        qint64 fileLength = 0;
        Duration onset{};
    };

    Task<Duration> lookUp(QString path);

    QHash<QString, CachedOnset> cache_;
    bool disposed_ = false;
    SerialQueue queue_;
};

}  // namespace vl
