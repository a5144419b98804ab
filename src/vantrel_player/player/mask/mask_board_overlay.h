#pragma once

#include "vantrel_player/player/mask/mask_pieces.h"

namespace vl {

class MaskBoardState;

// Shows the mask board on `stage` and lets the learner move, resize, tint and close it. Its pieces
// are children of the stage, above those that it has so far, so what they do not cover is
// untouched.
class MaskBoardOverlay : public QObject {
public:
    MaskBoardOverlay(QWidget* stage, MaskBoardState& board, Backdrop backdrop);
    ~MaskBoardOverlay() override;

    // The video box, in the stage's coordinates.
    void setBox(const QRect& box);
    void setPlaying(bool playing) { chrome_.setPlaying(playing); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> pieces() const;
    void connectGrip(MaskGrip* grip);
    void dragBy(Qt::Edges edges, QPointF by);
    void close();
    void onSettingsChanged();
    void onPress(QWidget* target);
    void arrange();
    void arrangePanel(const QRect& block);

    MaskBoardState& board_;
    MaskChrome chrome_;
    QRect box_;
    bool wasEnabled_;
    MaskRect dragStart_;

    // From the bottom up.
    QWidget* dismissLayer_;
    MaskBlock* block_;
    QWidget* settingsButton_;
    QWidget* closeButton_;
    std::vector<MaskHandle*> handles_;
    QWidget* panel_ = nullptr;  // while it is open
};

}  // namespace vl
