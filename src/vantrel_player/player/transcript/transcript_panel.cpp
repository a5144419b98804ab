/*
 * Switches one panel between a hint, the reader and an editor. The reader is built with the panel
 * and kept, while an editor is created for each edit request and deleted once it reports that it
 * is finished. Whether `editor_` is null decides the mode, so it has to be set or cleared before
 * showMode works out what is visible. The two lists hand their scroll position to each other at
 * each switch.
 */
#include "vantrel_player/player/transcript/transcript_panel.h"

#include "vantrel_player/player/follow_session.h"
#include "vantrel_player/player/transcript/transcript_editor.h"
#include "vantrel_player/player/transcript/transcript_reader.h"
#include "vantrel_player/player/transcript/transcript_widgets.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

// Leaves `to` where it is when `from` reports no visible rows.
void keepPlace(const VirtualList& from, VirtualList& to)
{
    if (const auto visible = from.visibleRange())
        to.jumpTo(visible->first);
}

}  // namespace

TranscriptPanel::TranscriptPanel(PlayerSessionController& session, CueActions actions)
    : session_(session),
      actions_(std::move(actions)),
      emptyHint_(paragraph({}, {.color = VlTheme::kTextMuted, .lineHeight = 1.7})),
      reader_(new TranscriptReader(session, actions_))
{
    setLayout(column(0, {aligned(Qt::AlignVCenter, emptyHint_->align(Qt::AlignHCenter)), reader_}));
    connect(reader_, &TranscriptReader::editRequested, this, &TranscriptPanel::enterEditing);
    connect(&session.timeline(), &CueTimeline::cuesChanged, this, &TranscriptPanel::showMode);
    followSession(
        session, this, [this] { return session_.subtitles().subtitlesOff(); },
        [this](bool off) {
            emptyHint_->setText(off ? "字幕已关闭\n点击控制栏的「字幕」重新打开"
                                    : "加载字幕后，这里会显示全文\n点击任意单词即可查词");
        });
    showMode();
}

bool TranscriptPanel::focusSearch()
{
    if (editor_)
        return editor_->focusSearch();
    if (!session_.timeline().hasSubtitle())
        return false;
    reader_->focusSearch();
    return true;
}

void TranscriptPanel::enterEditing()
{
    editor_ = new TranscriptEditor(session_, actions_);
    connect(editor_, &TranscriptEditor::finished, this, &TranscriptPanel::leaveEditing);
    // The place is read while the reader is still shown; showMode hides it only afterwards.
    keepPlace(reader_->rows(), editor_->rows());
    layout()->addWidget(editor_);
    showMode();
}

void TranscriptPanel::leaveEditing()
{
    keepPlace(editor_->rows(), reader_->rows());
    hideWithFocus(editor_);
    // The editor is the sender of the signal being handled, so its deletion waits for the event
    // loop. The pointer is cleared in the same step, because showMode would otherwise still see
    // edit mode.
    std::exchange(editor_, nullptr)->deleteLater();
    showMode();
}

void TranscriptPanel::showMode()
{
    const bool hasCues = session_.timeline().hasSubtitle();
    emptyHint_->setVisible(!editor_ && !hasCues);
    reader_->setVisible(!editor_ && hasCues);
}

}  // namespace vl
