/*
 * Displays one cue as a row that can be played, collected, looked up word by word or ticked in a
 * selection. setState() stores the new state and showState() spreads it over the header widgets
 * and the subtitle line, while paintEvent() draws the background from the same state. Progress has
 * its own path, so that frequent ticks repaint a narrow strip instead of refreshing the row.
 * Clicks leave through the CueActions callbacks or, during selection, through a signal.
 */
#include "vantrel_player/player/transcript/cue_row.h"

#include "vl_design/kit.h"

#include <QMouseEvent>

namespace vl {
namespace {

constexpr int kRowGap = 2;
const TextStyle kSmall{.size = 10, .color = VlTheme::kTextMuted};

QWidget* cueGroupBadge(GroupMark mark)
{
    return new Tag(
        QString("同句 %1/%2").arg(mark.index).arg(mark.count),
        {.text = {.size = 10, .color = VlTheme::kViolet},
         .box = {.color = withOpacity(VlTheme::kViolet, 0.14), .radius = VlTheme::kRadiusPill},
         .padding = {6, 1}},
        Icon::Link);
}

}  // namespace

CueRow::CueRow(const Cue& cue, std::vector<Token> tokens, std::optional<GroupMark> group,
               const CueActions& actions)
    : actions_(actions),
      group_(group),
      play_(rowPlayButton([this] { actions_.onJump(this->cue(), true); })),
      checkBox_(new IconView(Icon::None, 16)),
      time_(label(formatClock(cue.start, true), kSmall)),
      collect_(editBarButton(
          Icon::None, {}, [this] { actions_.onCollect(this->cue()); }, 20)),
      line_(new SubtitleLine)
{
    line_->setContent({.cue = cue, .tokens = std::move(tokens)});
    setCursor(Qt::PointingHandCursor);
    setLayout(padded(outerMargins() + QMargins(7, 4, 6, 3), column(0, {buildHeader(), line_})));
    showState();
}

void CueRow::setState(State state)
{
    // An equal state stops here, which spares the line from getting its content and handlers
    // again.
    if (state == state_)
        return;
    state_ = std::move(state);
    showState();
}

void CueRow::setProgress(std::optional<double> progress)
{
    // Progress is compared in whole pixels. In a row 50 pixels high, 0.50 and 0.505 both give 25
    // and nothing is repainted, while 0.52 gives 26. No progress counts as -1, so that it differs
    // from a progress of 0.
    const auto pixels = [this](std::optional<double> share) {
        return share ? qRound(*share * height()) : -1;
    };
    if (pixels(std::exchange(progress_, progress)) != pixels(progress))
        update(0, 0, RowDecoration::kEdgeWidth, height());
}

void CueRow::paintEvent(QPaintEvent*)
{
    RowDecoration decoration;
    // The active or ticked look takes precedence over the violet tint of a group.
    if (state_.active || state_.selected.value_or(false))
        decoration = RowDecoration::emphasised();
    else if (group_)
        decoration = {.fill = withOpacity(VlTheme::kViolet, 0.055),
                      .edge = withOpacity(VlTheme::kViolet, 0.7)};
    const QMargins margins = outerMargins();
    decoration.progress = progress_;
    // A margin of zero means that the neighbour on that side belongs to the same sentence, so the
    // decoration runs on into it.
    decoration.joinsAbove = margins.top() == 0;
    decoration.joinsBelow = margins.bottom() == 0;
    QPainter painter(this);
    decoration.paint(painter, rect() - margins);
}

void CueRow::mousePressEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that accepted the press. Other buttons are ignored here
    // and passed on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CueRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging out of the row before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->pos()))
        return;
    // The row just reports the click; its tick changes when setState() brings the new value.
    if (state_.selected) {
        emit selectionToggled();
        return;
    }
    offerCollect(true);
    // Unlike the play button, a click on the row jumps with autoplay off.
    actions_.onJump(cue(), false);
}

QLayout* CueRow::buildHeader()
{
    checkBox_->setFixedSize(24, 20);
    const QString actor = cue().actor.value_or(QString());
    return row(2, {play_, checkBox_, time_,
                   row(8, {gap(6), group_ ? cueGroupBadge(*group_) : nullptr,
                           actor.isEmpty() ? nullptr : label(actor, kSmall)}),
                   stretch, collect_});
}

// The rows of one sentence touch, so that they read as one block.
QMargins CueRow::outerMargins() const
{
    // In a group of three, the first row has a gap above, the second has none and the third has a
    // gap below.
    const GroupMark mark = group_.value_or(GroupMark());
    return {0, mark.index == 1 ? kRowGap : 0, 0, mark.index == mark.count ? kRowGap : 0};
}

void CueRow::showState()
{
    // `selected` has three states: no value outside selection mode, false for an unticked row and
    // true for a ticked one. Its presence alone swaps the play button for the check box.
    const bool selected = state_.selected.value_or(false);
    play_->setVisible(!state_.selected);
    showPlaying(play_, state_.active);
    checkBox_->setVisible(state_.selected.has_value());
    checkBox_->setIcon(selected ? Icon::CheckBox : Icon::CheckBoxOutlineBlank,
                       selected ? VlTheme::kPrimary : VlTheme::kTextMuted);
    time_->setColor(state_.active ? VlTheme::kPrimary : VlTheme::kTextMuted);

    collect_->setIcon(state_.collected ? Icon::Bookmark : Icon::BookmarkBorder);
    collect_->setColor(state_.collected ? VlTheme::kAmber : VlTheme::kTextSecondary);
    collect_->setToolTip(state_.collected ? "已在生词本" : "加入生词本");
    collect_->blockSignals(state_.collected);  // inert, without the grey of a disabled button
    // Visibility also depends on the active and selection states, so it is worked out again with
    // the remembered pointer state.
    offerCollect(pointedAt_);
    showLine();
    update();
}

void CueRow::showLine()
{
    // Starting from the current content keeps the cue and its tokens; just the parts that follow
    // the state are replaced.
    SubtitleLine::Content content = line_->content();
    content.dimmed = !state_.active;
    content.collectedLemmas = state_.collectedLemmas;
    content.matches = state_.hits;
    content.focusedMatch = state_.currentHit;
    line_->setContent(std::move(content));
    // Without handlers, a tap on a word during selection opens no look-up.
    if (state_.selected)
        return line_->setHandlers({});
    // bind_front stores copies of the callback and the cue, so the handlers do not refer back to
    // this row.
    line_->setHandlers({.onTokenTap = std::bind_front(actions_.onWord, cue()),
                        .onTokenRangeSelect = std::bind_front(actions_.onPhrase, cue()),
                        .onBlankTap = std::bind_front(actions_.onJump, cue(), false)});
}

void CueRow::offerCollect(bool pointedAt)
{
    pointedAt_ = pointedAt;
    collect_->setVisible(!state_.selected && (pointedAt || state_.active));
}

}  // namespace vl
