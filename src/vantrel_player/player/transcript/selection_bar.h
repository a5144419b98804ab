#pragma once

#include "vantrel_player/player/transcript/cue_selection.h"
#include "vl_async/scope.h"

#include <QWidget>

namespace vl {

class Button;
class Label;
class PlayerSessionController;

// Multi-select mode: keeps the picked cues, says what can be done with them, and does it.
class SelectionBar : public QWidget {
    Q_OBJECT

public:
    explicit SelectionBar(PlayerSessionController& session);

    // Absent outside the mode.
    const std::optional<CueSelection>& selection() const { return selection_; }

    // These two do nothing while a merge or a split runs.
    void toggleSelecting();
    void toggleCue(int position);

    // Leaves the mode, and tells nobody: for a track that has other cues now.
    void reset();

signals:
    void changed();

private:
    SelectionSummary summary() const;
    Task<> regroup(Future<Result<>> storing);
    void showSelection();

    PlayerSessionController& session_;
    std::optional<CueSelection> selection_;
    Label* message_;
    Button* merge_;
    Button* split_;
    Scope scope_;
};

}  // namespace vl
