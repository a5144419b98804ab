#pragma once

#include "vantrel_player/session/session_core.h"

#include <QTimer>

namespace vl {

// The position that the screen shows: the target of a seek until the engine has landed there, so
// that the old position does not flicker back.
class SeekDisplay : public QObject {
    Q_OBJECT

public:
    explicit SeekDisplay(SessionCore& core);

    Duration displayPosition() const { return seekTarget_.value_or(core_.state().position); }
    std::optional<Duration> seekTarget() const { return seekTarget_; }

    // Shows `target` and sends the engine there.
    Future<Result<>> seek(Duration target);

    // Shows a position at which the engine is about to start.
    void begin(Duration target);

    // Goes back to the engine's own position.
    void end();

    void onState();

signals:
    void positionChanged(vl::Duration position);
    void sought();

private:
    SessionCore& core_;
    std::optional<Duration> seekTarget_;
    bool backward_ = false;
    QTimer safety_;
};

}  // namespace vl
