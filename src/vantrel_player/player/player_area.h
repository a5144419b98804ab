#pragma once

#include <QWidget>

namespace vl {

class ControlBar;

// Everything under the player's top bar: stage, controls and transcript, arranged for its size.
class PlayerArea : public QWidget {
public:
    PlayerArea(QWidget* stage, ControlBar* controls, QWidget* transcript);

    // The learner's choice, which a portrait window overrules for as long as it is one.
    bool transcriptVisible() const { return transcriptVisible_; }
    void setTranscriptVisible(bool visible);

protected:
    bool event(QEvent* event) override;

private:
    void arrange();

    QWidget* stage_;
    ControlBar* controls_;
    QWidget* rule_;
    QWidget* transcript_;
    bool transcriptVisible_ = true;
};

}  // namespace vl
