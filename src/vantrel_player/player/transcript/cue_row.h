/*
 * Shows one transcript cue and takes its changing look as a whole State value instead of a setter
 * for each property. The cue is read back from the subtitle line, since the row has no Cue field
 * of its own. Playback progress arrives separately from State, and a pick goes out as a signal for
 * the owner to act on.
 */
#pragma once

#include "vantrel_player/player/cue_actions.h"
#include "vantrel_player/player/transcript/cue_selection.h"
#include "vantrel_player/player/transcript/transcript_widgets.h"
#include "vl_subtitle_ui/subtitle_line.h"

namespace vl {

class IconView;
class Label;

// One cue of the transcript, for reading or, in multi-select mode, for picking.
class CueRow : public QWidget {
    Q_OBJECT

public:
    struct State {
        bool active = false;
        bool collected = false;
        std::optional<bool> selected;  // absent outside multi-select mode
        QSet<QString> collectedLemmas;
        std::vector<TextRange> hits;
        std::optional<TextRange> currentHit;

        // Compares all the fields, hits and lemmas included, so a field added to State takes part
        // without further work.
        bool operator==(const State&) const = default;
    };

    CueRow(const Cue& cue, std::vector<Token> tokens, std::optional<GroupMark> group,
           const CueActions& actions);

    const Cue& cue() const { return line_->content().cue; }
    bool isActive() const { return state_.active; }
    void setState(State state);

    // How much of the active cue has been played. Repaints the row's edge alone.
    void setProgress(std::optional<double> progress);

signals:
    void selectionToggled();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override { offerCollect(true); }
    void leaveEvent(QEvent*) override { offerCollect(false); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLayout* buildHeader();
    QMargins outerMargins() const;
    void showState();
    void showLine();
    void offerCollect(bool pointedAt);

    CueActions actions_;
    std::optional<GroupMark> group_;
    State state_;
    // Kept out of State, so new progress leaves two otherwise equal states equal.
    std::optional<double> progress_;
    bool pointedAt_ = false;

    Button* play_;
    IconView* checkBox_;
    Label* time_;
    Button* collect_;
    SubtitleLine* line_;
};

}  // namespace vl
