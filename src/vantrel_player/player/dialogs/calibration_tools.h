#pragma once

#include "vl_async/scope.h"
#include "vl_core/entities/subtitle_track.h"
#include "vl_design/controls/clickable.h"

namespace vl {

class EditableValue;
class PlayerSessionController;

QWidget* subtitleResetButton(Action onTap);

// The calibration of one stored track: its offset to nudge or type, its scale, and a reset.
class CalibrationTools : public QWidget {
    Q_OBJECT

public:
    CalibrationTools(PlayerSessionController& session, SubtitleTrack track, Action onReset);

signals:
    void offsetApplied(vl::Duration offset);

private:
    void commit(QString text);
    void apply(Duration offset);
    Task<> applyOffset(Duration offset);
    void showOffset();

    PlayerSessionController& session_;
    SubtitleTrack track_;
    Duration wanted_;  // the last offset asked for, which a nudge starts from while it is applied
    EditableValue* value_;
    QWidget* reset_;
    Scope scope_;
};

}  // namespace vl
