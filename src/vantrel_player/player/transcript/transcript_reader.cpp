/*
 * Shows the cues as rows and keeps them in step with playback, the search and the selection.
 * Signals from the session and the bars change the shared state (`search_`, the selection, the
 * follow toggle), and updateRows then pushes that state into the rows already built, while
 * buildRow gives it to new ones. Three things can move the list: the active cue while following is
 * on, the current search match, and the learner's own scrolling, which turns following off.
 * Starting a selection or an edit ends both following and searching first.
 */
#include "vantrel_player/player/transcript/transcript_reader.h"

#include "vantrel_player/player/follow_session.h"
#include "vantrel_player/player/transcript/cue_row.h"
#include "vantrel_player/player/transcript/follow_toggle.h"
#include "vantrel_player/player/transcript/query_bar.h"
#include "vantrel_player/player/transcript/selection_bar.h"
#include "vl_design/kit.h"

namespace vl {

TranscriptReader::TranscriptReader(PlayerSessionController& session, CueActions actions)
    : session_(session),
      actions_(std::move(actions)),
      count_(label({}, VlTheme::caption())),
      editedBadge_(new Tag("已修改")),
      follow_(new FollowToggle),
      searchBar_(new QueryBar({.hint = "搜索字幕内容",
                               .clear = "清除搜索",
                               .previous = "上一个匹配",
                               .next = "下一个匹配"})),
      selectionBar_(new SelectionBar(session)),
      rows_(new VirtualList([this](int index) { return buildRow(index); }))
{
    searchBar_->hide();
    setLayout(buildLayout());
    connectSearch();
    connectSession();
    // Otherwise the next cue would pull the list away from the place the learner scrolled to.
    connect(rows_, &VirtualList::userScrolled, this, [this] { follow_->setChecked(false); });
    connect(follow_, &FollowToggle::clicked, this, [this](bool following) {
        if (following)
            scrollToActive();
    });
    connect(selectionBar_, &SelectionBar::changed, this, [this] {
        stopFollowingAndSearching();
        updateRows();
    });
    showCues();
}

void TranscriptReader::focusSearch()
{
    // The search stays closed while cues are being selected, as its button is hidden then too.
    if (!selectionBar_->selection())
        setSearchOpen(true);
}

void TranscriptReader::resizeEvent(QResizeEvent*)
{
    // A new size can move the active row out of its place, so it is put back, by a jump and not a
    // glide. A current search match takes priority: the list is then left alone.
    const auto active = session_.timeline().activeCueIndex();
    if (active && follow_->isChecked() && !search_.current())
        jumpToRow(*rows_, *active);
}

QLayout* TranscriptReader::buildLayout()
{
    searchButton_ =
        editBarButton(Icon::Search, {}, [this] { setSearchOpen(searchBar_->isHidden()); });
    selectButton_ =
        editBarButton(Icon::Checklist, {}, [this] { selectionBar_->toggleSelecting(); });
    editButton_ = editBarButton(Icon::Edit, "编辑字幕", [this] {
        // Runs before the signal, so the editor takes over a list that no longer follows or shows
        // hits.
        stopFollowingAndSearching();
        emit editRequested();
    });
    return transcriptLayout(actions_.onOpenVocabulary,
                            {widgetOf(padded(4, 0, count_)), editedBadge_, follow_, searchButton_,
                             selectButton_, editButton_},
                            {searchBar_, selectionBar_}, rows_);
}

void TranscriptReader::connectSearch()
{
    TextField* field = &searchBar_->field();
    connect(field, &TextField::textChanged, this, [this](const QString& query) {
        search(query);
        // An emptied search has no match to show, so the list returns to the cue being played,
        // even when following is off.
        if (query.trimmed().isEmpty())
            scrollToActive();
    });
    connect(field, &TextField::escaped, this, [field] {
        // Clearing the text ends the search through the textChanged handler above; the bar itself
        // stays open.
        field->clear();
        field->clearFocus();
    });
    connect(searchBar_, &QueryBar::stepped, this, [this](int delta) {
        search_.step(delta);
        showCurrentMatch();
    });
}

void TranscriptReader::connectSession()
{
    const CueTimeline* timeline = &session_.timeline();
    connect(timeline, &CueTimeline::cuesChanged, this, &TranscriptReader::showCues);
    connect(timeline, &CueTimeline::activeCueChanged, this, &TranscriptReader::followActiveCue);
    connect(&session_, &PlayerSessionController::positionChanged, this,
            &TranscriptReader::showProgress);
    connect(&session_.vocabulary(), &VocabularyCollector::collectedChanged, this,
            &TranscriptReader::updateRows);
    followSession(
        session_, this, [this] { return session_.editor().currentTrackEdited(); },
        [this](bool edited) { editedBadge_->setVisible(edited); });
}

CueRow* TranscriptReader::buildRow(int index)
{
    const std::vector<Cue>& cues = session_.timeline().cues();
    auto* row = new CueRow(cues[index], session_.vocabulary().tokensFor(cues[index]),
                           groupMarkOf(cues, index), actions_);
    // The row keeps the index it was built with, so that index has to match the cue's position in
    // the timeline.
    connect(row, &CueRow::selectionToggled, this,
            [this, index] { selectionBar_->toggleCue(index); });
    updateRow(*row, index);
    return row;
}

void TranscriptReader::updateRow(CueRow& row, int index)
{
    const CueTimeline& timeline = session_.timeline();
    const auto& selection = selectionBar_->selection();
    // `selected` has three states: nullopt while nothing is being selected, otherwise true or
    // false for this row. With cues 3 and 4 picked, row 3 gets true and row 5 gets false.
    row.setState({.active = timeline.activeCueIndex() == index,
                  .collected = session_.vocabulary().isCueCollected(row.cue()),
                  .selected = selection ? std::optional(selection->contains(index)) : std::nullopt,
                  .collectedLemmas = session_.vocabulary().collectedLemmas(),
                  .hits = search_.hitsIn(index),
                  .currentHit = search_.currentHitIn(index)});
    // Rows that are not active are handed nullopt, so a row that was active before does not keep
    // its old progress.
    row.setProgress(row.isActive() ? timeline.activeCueProgress() : std::nullopt);
}

void TranscriptReader::updateRows()
{
    // Rows out of sight need no update, because buildRow gives them the current state when they
    // are built. The cast holds because buildRow makes nothing but CueRows.
    for (const auto& [index, row] : rows_->builtRows())
        updateRow(*static_cast<CueRow*>(row), index);
}

void TranscriptReader::updateHeader()
{
    const bool selecting = selectionBar_->selection().has_value();
    // isHidden tells whether the bar itself was closed. isVisible would also be false while the
    // whole reader is hidden, and the button would show the wrong state.
    const bool searching = !searchBar_->isHidden();
    follow_->setVisible(!selecting);
    searchButton_->setVisible(!selecting);
    editButton_->setVisible(!selecting);
    showToggled(searchButton_, searching, searching ? "收起搜索" : "搜索字幕");
    showToggled(selectButton_, selecting, selecting ? "退出多选" : "多选合并为整句");
}

void TranscriptReader::showCues()
{
    const int count = int(session_.timeline().cues().size());
    rows_->setCount(count);
    count_->setText(QString("%1 条").arg(count));
    selectionBar_->reset();
    updateHeader();
    // The old matches point at cue indexes that may have changed, so the same query runs again on
    // the new cues. This also updates the built rows.
    search(searchBar_->field().text());
    if (follow_->isChecked() && !search_.current())
        scrollToActive();
}

void TranscriptReader::showProgress()
{
    const CueTimeline& timeline = session_.timeline();
    // Touches one row only, as the position changes far more often than the cue. With no active
    // cue the list is asked for row -1; the null check also covers an active row that is not
    // built.
    if (QWidget* row = rows_->rowAt(timeline.activeCueIndex().value_or(-1)))
        static_cast<CueRow*>(row)->setProgress(timeline.activeCueProgress());
}

void TranscriptReader::followActiveCue()
{
    updateRows();
    const auto active = session_.timeline().activeCueIndex();
    // Glides only when the index differs from the last one seen. Going from 4 to 5 glides; a
    // second signal for 5 does not; a gap stores nullopt, so 5 after the gap glides again. The
    // index is stored even while following is off.
    if (std::exchange(followedIndex_, active) != active && active && follow_->isChecked())
        glideToRow(*rows_, *active);
}

void TranscriptReader::scrollToActive()
{
    const CueTimeline& timeline = session_.timeline();
    // Uses the timeline's anchor cue, not the active index, and does nothing if there is none. An
    // anchor without a position falls back to the first row.
    if (const auto anchor = timeline.followAnchorCue())
        glideToRow(*rows_, timeline.positionOf(*anchor).value_or(0));
}

void TranscriptReader::search(const QString& query)
{
    search_.apply(session_.timeline().cues(), query);
    showCurrentMatch();
}

void TranscriptReader::showCurrentMatch()
{
    searchBar_->showMatches(search_.cursor(), search_.count());
    // The rows are updated before the jump, so those in sight already show the new hits. Rows that
    // the jump brings in get theirs from buildRow.
    updateRows();
    if (search_.current())
        jumpToRow(*rows_, search_.current()->cueIndex);
}

void TranscriptReader::setSearchOpen(bool open)
{
    if (open) {
        searchBar_->show();
        searchBar_->field().focusAndSelectAll();
    } else {
        hideWithFocus(searchBar_);
    }
    // Comes last, because the search button takes its colour and tooltip from whether the bar is
    // hidden.
    updateHeader();
}

// The list stays where it is: the learner is about to work on the rows in sight.
void TranscriptReader::stopFollowingAndSearching()
{
    follow_->setChecked(false);
    // The textChanged handler would scroll to the active cue on an empty query. It is silenced
    // here, so the search has to be cleared by hand below.
    const QSignalBlocker silence(searchBar_->field());
    searchBar_->field().clear();
    search({});
    setSearchOpen(false);
}

}  // namespace vl
