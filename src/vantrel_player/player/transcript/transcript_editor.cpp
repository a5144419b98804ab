/*
 * Runs one edit of the timeline's cues. The drafts live in an EditSession, and the rows, the
 * counter and the find bar are views that are refreshed from it. A changed text refreshes the hits
 * and the built rows, while an insertion or deletion goes through showChangedRows, which sets the
 * row count as well. The edit ends in finish(), reached by leaving, by a successful save, or when
 * the timeline gets other cues.
 */
#include "vantrel_player/player/transcript/transcript_editor.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/library/ids.h"
#include "vantrel_player/player/transcript/cue_edit_row.h"
#include "vantrel_player/player/transcript/find_replace_bar.h"
#include "vantrel_player/player/transcript/transcript_widgets.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

// The order of the tests matters: a source file that can be written wins over the kind of track. A
// sidecar track that is an edited copy skips the second case and gets the last text, as does a
// session without a track.
QString whatReplacingWrites(PlayerSessionController& session)
{
    const auto& track = session.timeline().track();
    if (session.editor().writableSubtitleSourcePath())
        return "对应的 .srt 文件也会一并改写，并保留原文件的编码与换行；SRT 只能保存纯文本，ASS 样式标签会丢失。";
    if (track && track->kind == SubtitleTrackKind::Sidecar
        && !isEditedCopyTrackId(track->mediaRefId, track->id))
        return "源文件是 ASS/VTT 等带样式的字幕，应用无法无损回写，因此只更新应用库，源文件保持不变。";
    if (track && track->kind == SubtitleTrackKind::Embedded)
        return "内嵌字幕来自视频容器，不会写回视频文件，只更新应用库里的缓存。";
    return "这条字幕只存在于应用库，不会改动任何源文件。";
}

}  // namespace

// The find bar keeps a reference to edit_, so edit_ has to be built before it.
TranscriptEditor::TranscriptEditor(PlayerSessionController& session, CueActions actions)
    : session_(session),
      actions_(std::move(actions)),
      edit_(session.timeline().cues()),
      count_(label({}, VlTheme::caption())),
      findBar_(new FindReplaceBar(edit_)),
      rows_(new VirtualList([this](int index) { return buildRow(index); }))
{
    setLayout(buildLayout());
    connect(findBar_, &FindReplaceBar::draftsChanged, this, &TranscriptEditor::showDrafts);
    connect(findBar_, &FindReplaceBar::movedToRow, this,
            [this](int index) { jumpToRow(*rows_, index); });
    const CueTimeline* timeline = &session.timeline();
    connect(timeline, &CueTimeline::activeCueChanged, this, &TranscriptEditor::showDrafts);
    connect(timeline, &CueTimeline::cuesChanged, this, &TranscriptEditor::dropForNewCues);
    // Comes after buildLayout(), which creates the save_ button that showDrafts() uses.
    showChangedRows();
}

bool TranscriptEditor::focusSearch()
{
    if (edit_.rowCount() == 0)
        return false;
    findBar_->openFind();
    return true;
}

QLayout* TranscriptEditor::buildLayout()
{
    Button* find = editBarButton(Icon::FindReplace, "查找替换", [this] {
        findBar_->isHidden() ? findBar_->openFind() : findBar_->closeFind();
    });
    // The button follows the bar's signal and not its own click, so it is also right when Escape
    // closes the bar.
    connect(findBar_, &FindReplaceBar::toggled, find,
            [find](bool open) { showToggled(find, open, open ? "收起查找替换" : "查找替换"); });
    const auto exit = [this] { scope_.spawn(exitEditing()); };
    Button* leave = editBarButton(Icon::Edit, "退出编辑模式", exit);
    leave->setColor(VlTheme::kPrimary);
    save_ = filledButton("保存字幕", [this] { scope_.spawn(saveEdits()); })->compact();
    return transcriptLayout(
        actions_.onOpenVocabulary,
        {widgetOf(padded(4, 0, count_)), find,
         editBarButton(Icon::Add, "在末尾插入一条字幕", [this] { insertRow(edit_.rowCount()); }),
         textButton("取消", exit)->compact(), save_, leave},
        {findBar_}, rows_);
}

// The rows are built anew whenever one is inserted or deleted, so an index stays true.
CueEditRow* TranscriptEditor::buildRow(int index)
{
    const auto change = [this, index](SubtitleEditDraft draft) {
        // The draft is stored first, because the search and the rows both read it back from edit_.
        edit_.change(index, std::move(draft));
        findBar_->refreshFindMatches();
        showDrafts();
    };
    // A draft without an original is an inserted row, and the row is told so when it is built.
    auto* row = new CueEditRow(!edit_.originalOf(edit_.drafts()[index].id),
                               {.onChanged = change,
                                .onPlay = [this, index] { play(index); },
                                .onInsertAfter = [this, index] { insertRow(index + 1); },
                                .onDelete = [this, index] { deleteRow(index); }});
    updateRow(*row, index);
    return row;
}

void TranscriptEditor::updateRow(CueEditRow& row, int index)
{
    const SubtitleEditDraft& draft = edit_.drafts()[index];
    const auto active = session_.timeline().activeCue();
    row.showDraft(
        draft, {.active = active && active->id == draft.id, .changed = edit_.isChanged(draft.id)});
}

void TranscriptEditor::showDrafts()
{
    // Covers the rows that the list has built; buildRow() brings the others up to date when their
    // turn comes.
    for (const auto& [index, row] : rows_->builtRows())
        updateRow(*static_cast<CueEditRow*>(row), index);
    // Deletions count as changes, so the second test is needed: deleting all of 3 cues gives 3
    // changes but no rows, and saving stays off.
    save_->setEnabled(edit_.changedCount() > 0 && edit_.rowCount() > 0);
}

void TranscriptEditor::showChangedRows()
{
    const int count = edit_.rowCount();
    // Set before showDrafts(), which reads drafts by row index and so needs rows that match the
    // new count.
    rows_->setCount(count);
    count_->setText(count > 0 ? QString("%1 条").arg(count) : "没有字幕了，插入一条或取消编辑");
    findBar_->refreshFindMatches();
    showDrafts();
}

// A row that came from a cue plays that cue as it was when editing began, so edited times don't
// affect it. An inserted row seeks to its own start, projected onto the player's time, and does
// nothing while that start yields no value.
void TranscriptEditor::play(int index)
{
    const SubtitleEditDraft& draft = edit_.drafts()[index];
    if (const Cue* cue = edit_.originalOf(draft.id))
        actions_.onJump(*cue, true);
    else if (const auto start = draft.start())
        session_.transport().seekTo(session_.timeline().projectCueTime(*start));
}

void TranscriptEditor::insertRow(int index)
{
    edit_.insertAt(index);
    showChangedRows();
    jumpToRow(*rows_, index);
    // The jump comes first to bring the row into view, but the list may still have no widget for
    // it, and then the focus stays where it was.
    if (QWidget* row = rows_->rowAt(index))
        static_cast<CueEditRow*>(row)->focusText();
}

void TranscriptEditor::deleteRow(int index)
{
    edit_.remove(index);
    showChangedRows();
}

void TranscriptEditor::dropForNewCues()
{
    // Saving may itself give the timeline new cues. Without this test the edit would be reported
    // as lost, and finish() would cancel the save that is still awaited.
    if (saving_)
        return;
    if (edit_.changedCount() > 0)
        showSnack(this, "字幕已切换，未保存的修改已丢弃", SnackKind::Error);
    finish();
}

// Cancels pending tasks and cuts the timeline's signals before it tells the owner, so later cue
// changes no longer reach this editor. exitEditing() and saveEdits() call it from within a task of
// the same scope, as their last step.
void TranscriptEditor::finish()
{
    scope_.cancel();
    session_.timeline().disconnect(this);
    emit finished();
}

Task<> TranscriptEditor::exitEditing()
{
    const Question question{.title = "放弃字幕修改？",
                            .text = "还有未保存的修改，退出编辑模式后这些修改会丢失。",
                            .yes = "放弃修改",
                            .no = "继续编辑",
                            .destructive = true};
    // The question is put just when something would be lost; with no changes the test stops at its
    // left side and the editor closes at once.
    if (edit_.changedCount() == 0 || co_await confirm(this, question))
        finish();
}

Task<> TranscriptEditor::saveEdits()
{
    // saving_ is still false while the prompt is open, so new cues arriving then drop the edit as
    // usual. An empty answer ends the task before anything has changed.
    const auto mode = co_await askSaveMode();
    if (!mode)
        co_return;
    setSaving(true);
    const auto saved = co_await session_.editor().saveSubtitleEdits(mode == SubtitleSaveMode::Copy,
                                                                    edit_.drafts());
    // The saving state is left on after success, as the edit is over. After a failure it is
    // lifted, and the drafts are still there for another try.
    if (saved)
        co_return finish();
    setSaving(false);
    reportFailure(saved.error(), "subtitle_save");
    showSnack(this, saved.error().message, SnackKind::Error);
}

Future<std::optional<TranscriptEditor::SubtitleSaveMode>> TranscriptEditor::askSaveMode()
{
    // The count leaves out rows whose text is empty once normalized: 10 rows with 2 blank ones
    // give 8.
    const QString text =
        QString("「替换原字幕」更新当前这条字幕（保存 %1 条）。\n").arg(edit_.filledCount())
        + whatReplacingWrites(session_)
        + "\n\n「另存为新字幕」会在应用库里新建一条编辑副本并切换过去，原字幕保持不变。";
    auto* prompt = new Prompt<SubtitleSaveMode>(480);
    prompt->setBody(
        "保存字幕修改", paragraph(text, {.color = VlTheme::kTextSecondary, .lineHeight = 1.55}),
        {textButton("取消", [prompt] { prompt->dismiss(); }),
         textButton("另存为新字幕", [prompt] { prompt->answer(SubtitleSaveMode::Copy); }),
         filledButton("替换原字幕", [prompt] { prompt->answer(SubtitleSaveMode::Replace); })});
    return prompt->ask(this);
}

// The fields rest too, for what is typed now would not be saved.
void TranscriptEditor::setSaving(bool saving)
{
    // The flag holds back dropForNewCues() while the save is running.
    saving_ = saving;
    setEnabled(!saving);
    save_->setText(saving ? "保存中…" : "保存字幕");
}

}  // namespace vl
