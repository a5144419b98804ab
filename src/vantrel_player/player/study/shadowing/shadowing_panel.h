/*
 * Declares the widget that turns the flow's state into labels, text and buttons, and hands
 * closing, loading subtitles and dragging to its owner through callbacks. The build methods create
 * the widgets once, and the show methods refill them as the flow reports changes.
 */
#pragma once

#include "vantrel_player/player/study/shadowing/shadowing_flow.h"
#include "vl_design/controls/buttons.h"
#include "vl_design/panels.h"

namespace vl {

class MarkedSentence;
class ScrollArea;
class ShadowingStatusDot;

// Shows a ShadowingFlow, which it owns: a header to drag it by, the line and its result, and the
// buttons, over the bars of the recording.
class ShadowingPanel : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        Action onClose;
        Action onOpenSubtitles;
        std::function<void(QPoint delta)> onDrag;
    };

    ShadowingPanel(ShadowingHost host, SpeechServices& speech, Actions actions);

    const ShadowingFlow& flow() const { return flow_; }
    void retarget(ShadowingHost host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    QLayout* buildActions();
    void showHost();
    void showStage();
    void showAssessment();
    void showProgress();
    void showActions();
    QRectF roomBesideButtons() const;

    Actions actions_;
    ShadowingFlow flow_;
    // The pointer's last global position over the header, from which the next move is measured.
    QPoint dragPoint_;

    // These pointers are set by the build methods, which must run before any show method. Qt's
    // parent widgets own what they point to.
    ShadowingStatusDot* dot_;
    Label* stageLabel_;
    Label* cueLabel_;
    Button* previous_;
    Button* next_;

    ScrollArea* body_;
    QBoxLayout* reference_;
    QWidget* live_;
    MarkedSentence* liveText_;
    Label* liveScore_;
    HintCard* notice_;
    HintCard* error_;
    QBoxLayout* result_;
    QBoxLayout* assessment_;

    Button* finish_;
    Button* start_;
    Button* playRecording_;
    Button* playReference_;
    QWidget* spinner_;
};

}  // namespace vl
