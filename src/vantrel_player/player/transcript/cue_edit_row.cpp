/*
 * Edits one subtitle draft in place. Typing updates draft_ and reports the whole draft through
 * onChanged, while showDraft() carries a draft the other way, into the fields. Comparing with
 * draft_ keeps the two directions from disturbing each other.
 */
#include "vantrel_player/player/transcript/cue_edit_row.h"

#include "vantrel_player/player/transcript/transcript_widgets.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr QMargins kOuterMargins(0, 2, 0, 2);
constexpr int kMostTextLines = 4;

TextField* timeField(const QString& name)
{
    TextField* field = barField({}, Icon::None);
    field->setAccessibleName(name);
    field->setTextStyle({.size = 11});
    field->setPadding(4);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedHeight(24);
    field->setMaximumWidth(88);
    return field;
}

// The first problem wins: with both times malformed, the message is about the start. The range is
// checked once both times parse, and an empty result means no error.
QString timeErrorOf(const SubtitleEditDraft& draft)
{
    if (!draft.hasValidStart())
        return "开始时间格式应为 HH:MM:SS.mmm";
    if (!draft.hasValidEnd())
        return "结束时间格式应为 HH:MM:SS.mmm";
    return draft.hasValidRange() ? "" : "结束时间必须晚于开始时间";
}

}  // namespace

CueEditRow::CueEditRow(bool isNew, const Actions& actions)
    : isNew_(isNew),
      play_(rowPlayButton(actions.onPlay)),
      start_(timeField("开始时间")),
      end_(timeField("结束时间")),
      badge_(new Tag(isNew ? "新增" : "已修改")),
      text_(new TextArea(isNew ? "正文（留空不会保存这条）" : "正文（清空后保存会删除这条）",
                         VlTheme::subtitle(15))),
      timeError_(label({}, {.size = 10, .color = VlTheme::kError}))
{
    text_->setBare();
    text_->setMaxLines(kMostTextLines);
    auto* times = row(
        2, {play_, editBarButton(Icon::Add, "在这条之后插入一条字幕", actions.onInsertAfter, 24),
            start_, padded(4, 0, label("→", VlTheme::caption())), end_, gap(4), badge_, stretch,
            editBarButton(Icon::DeleteOutline, "删除这条字幕", actions.onDelete, 24)});
    // The margins add up to 7, 7, 6 and 6 pixels for left, top, right and bottom.
    setLayout(padded(kOuterMargins + QMargins(7, 5, 6, 4), column(2, {times, text_, timeError_})));

    // draft_ is updated before onChanged runs, so a showDraft() made in response finds the field
    // unchanged and leaves the caret alone. The callback is copied because `actions` is just a
    // reference to the caller's object.
    const auto report = [this, onChanged = actions.onChanged](QString SubtitleEditDraft::* part,
                                                              const QString& text) {
        draft_.*part = text;
        onChanged(draft_);
    };
    connect(start_, &TextField::textEdited, this,
            [report](const QString& text) { report(&SubtitleEditDraft::startText, text); });
    connect(end_, &TextField::textEdited, this,
            [report](const QString& text) { report(&SubtitleEditDraft::endText, text); });
    connect(text_, &TextArea::textChanged, this,
            [this, report] { report(&SubtitleEditDraft::text, text_->toPlainText()); });
}

void CueEditRow::showDraft(const SubtitleEditDraft& draft, State state)
{
    if (draft.startText != draft_.startText)
        start_->setText(draft.startText);
    if (draft.endText != draft_.endText)
        end_->setText(draft.endText);
    if (draft.text != draft_.text) {
        // setPlainText() raises textChanged just as typing does. Unblocked, it would report an
        // edit nobody made, and with the old times if those changed too, since draft_ is replaced
        // further down.
        const QSignalBlocker silence(text_);
        text_->setPlainText(draft.text);
        // Replacing the text puts the caret at the start, so it is moved behind the last
        // character.
        text_->moveCursor(QTextCursor::End);
    }
    draft_ = draft;
    timeError_->setText(timeErrorOf(draft));
    timeError_->setVisible(!timeError_->text().isEmpty());
    // A new row always wears its badge; an existing one wears it once changed.
    badge_->setVisible(isNew_ || state.changed);
    showPlaying(play_, state.active);
    // The highlight is all that paintEvent() draws, so a repaint is requested just when it turns
    // on or off.
    if (std::exchange(active_, state.active) != state.active)
        update();
}

void CueEditRow::focusText()
{
    text_->setFocus();
}

void CueEditRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The highlight leaves out the outer margins: in a row 60 pixels high it covers 56, starting
    // at 2.
    if (active_)
        RowDecoration::emphasised().paint(painter, rect() - kOuterMargins);
}

}  // namespace vl
