#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QVariantAnimation>

namespace vl {

// Which of the mask board's controls show, given what the learner has done with it.
class MaskChrome : public QObject {
    Q_OBJECT

public:
    MaskChrome();

    bool frameVisible() const;  // the border and the handles
    bool buttonsVisible() const;
    bool panelOpen() const { return panelOpen_; }
    bool isEditing() const { return editing_; }
    bool isDragging() const { return dragging_; }

    // Of frame and buttons, which fade at the end of the hint.
    double opacity() const;

    // Shows everything for a moment, when the board is switched on.
    void startHint();
    void reset();

    void setPlaying(bool playing);
    void setHovered(bool hovered);
    void setDragging(bool dragging);
    void tapBlock();
    void leaveEditing();
    void togglePanel();
    void closePanel();

signals:
    void changed();

private:
    enum class HintPhase { Off, Showing, Fading };

    bool isInUse() const;
    void setHint(HintPhase phase);
    void holdHint();
    void putAway();

    bool playing_ = false;
    bool hovered_ = false;
    bool dragging_ = false;
    bool editing_ = false;
    bool panelOpen_ = false;
    bool gearRevealed_ = false;
    QElapsedTimer lastTap_;
    HintPhase hint_ = HintPhase::Off;
    QTimer hintTimer_;
    QVariantAnimation fade_;
};

}  // namespace vl
