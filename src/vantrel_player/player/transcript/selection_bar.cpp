/*
 * Runs multi-select mode, with one optional serving as both the picks and the mode: when it is
 * absent, the mode is off. Toggling the mode or a cue ends in showSelection, which redraws the bar
 * and tells listeners. Merging and splitting run as tasks in scope_, and both toggles are ignored
 * while one runs, so the picks don't shift under it.
 */
#include "vantrel_player/player/transcript/selection_bar.h"

#include "vantrel_player/player/transcript/transcript_widgets.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_design/kit.h"

namespace vl {

SelectionBar::SelectionBar(PlayerSessionController& session)
    : session_(session), message_(paragraph({}, {.size = 11, .color = VlTheme::kTextSecondary}, 2))
{
    // The summary is taken at the click, so the merge gets the picks as they stand then.
    merge_ = textButton(
        "合并", [this] { scope_.spawn(regroup(session_.editor().mergeCues(summary().cues))); });
    split_ = textButton("取消合并", [this] {
        scope_.spawn(regroup(session_.editor().unmergeCues(summary().cues)));
    });
    setLayout(row(2, {new IconView(Icon::Link, 15, VlTheme::kViolet), gap(4), expanded(message_),
                      merge_->compact(), split_->compact(),
                      editBarButton(Icon::Close, "退出多选", [this] { toggleSelecting(); })}));
    hide();
}

void SelectionBar::toggleSelecting()
{
    if (scope_.isRunning())
        return;
    // Entering starts with an empty selection; picks from an earlier round are not brought back.
    selection_ = selection_ ? std::nullopt : std::optional(CueSelection());
    showSelection();
}

void SelectionBar::toggleCue(int position)
{
    if (scope_.isRunning() || !selection_)
        return;
    selection_->toggle(position);
    showSelection();
}

void SelectionBar::reset()
{
    selection_.reset();
    hide();
}

SelectionSummary SelectionBar::summary() const
{
    // The default summary has no cues, so it allows neither merging nor splitting.
    return selection_ ? selection_->summary(session_.timeline().cues()) : SelectionSummary();
}

// Success gives the track new cues, which ends the mode.
Task<> SelectionBar::regroup(Future<Result<>> storing)
{
    setEnabled(false);
    const auto stored = co_await storing;
    // Precedes the look at the result, so the bar becomes usable again after a failure too.
    setEnabled(true);
    if (!stored)
        showSnack(this, stored.error().message, SnackKind::Error);
}

void SelectionBar::showSelection()
{
    const SelectionSummary picked = summary();
    message_->setText(picked.message());
    merge_->setEnabled(picked.canMerge());
    split_->setEnabled(picked.wholeSentence);
    setVisible(selection_.has_value());
    // Goes out last, when selection() and the bar already agree.
    emit changed();
}

}  // namespace vl
