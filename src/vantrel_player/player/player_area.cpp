/*
 * Places the stage, controls, divider and transcript by hand instead of through a Qt layout. A
 * resize, a layout request or a change of the transcript's visibility leads to arrange, which gets
 * the rectangles from layOutPlayer and applies them.
 */
#include "vantrel_player/player/player_area.h"

#include "vantrel_player/player/controls/control_bar.h"
#include "vantrel_player/player/player_layout.h"
#include "vl_design/layout.h"

#include <QEvent>

namespace vl {

PlayerArea::PlayerArea(QWidget* stage, ControlBar* controls, QWidget* transcript)
    : stage_(stage), controls_(controls), rule_(verticalDivider()), transcript_(transcript)
{
    for (QWidget* piece : {stage_, static_cast<QWidget*>(controls_), rule_, transcript_})
        piece->setParent(this);
}

void PlayerArea::setTranscriptVisible(bool visible)
{
    transcriptVisible_ = visible;
    arrange();
}

bool PlayerArea::event(QEvent* event)
{
    // LayoutRequest comes when a child's size needs change, so controls that grow taller are
    // placed anew without a resize.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        arrange();
    return QWidget::event(event);
}

void PlayerArea::arrange()
{
    const bool portrait = playerLayoutFor(size()) == PlayerLayoutKind::Portrait;
    const bool shown = portrait || transcriptVisible_;
    // In portrait the transcript is shown whatever was chosen, so the controls are told that it
    // cannot be toggled; the stored choice counts again in the other layouts.
    controls_->setTranscriptState({.shown = shown, .canToggle = !portrait});
    const PlayerGeometry geometry =
        layOutPlayer(size(), shown, [this](int width) { return controls_->heightForWidth(width); });

    stage_->setGeometry(geometry.stage);
    controls_->setGeometry(geometry.controls);
    for (const auto& [piece, place] :
         {std::pair{rule_, geometry.rule}, {transcript_, geometry.transcript}}) {
        if (!place.isEmpty())  // a hidden transcript keeps its size, and with it its place
            piece->setGeometry(place);
        piece->setVisible(!place.isEmpty());
    }
}

}  // namespace vl
