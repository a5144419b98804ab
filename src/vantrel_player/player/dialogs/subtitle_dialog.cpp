/*
 * Shows the subtitle choices of the current medium by tab, and lets the learner switch, align,
 * delete or recognize them. Changes in the cues, the online panel or the OCR state lead to reload,
 * whose load task replaces choices_ and then calls showChoices. That method rebuilds the rows,
 * tabs and footer from the members, so an action changes the members first and redraws afterwards.
 * Longer actions run as tasks in scope_, while reads have a scope of their own.
 */
#include "vantrel_player/player/dialogs/subtitle_dialog.h"

#include "vantrel_player/player/dialogs/align_notice.h"
#include "vantrel_player/player/dialogs/calibration_tools.h"
#include "vantrel_player/player/dialogs/online/online_subtitle_panel.h"
#include "vantrel_player/player/dialogs/subtitle_tab_strip.h"
#include "vantrel_player/player/follow_session.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_core/log.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr int kWidth = 560;
constexpr int kBodyHeight = 580;  // whatever the tab, so that the strip stays under the pointer
constexpr int kLeastBodyHeight = 260;
constexpr int kFrameHeight = 136;  // the title and the button
const TextStyle kHint{.size = 12, .color = VlTheme::kTextMuted, .lineHeight = 1.5};

QLayout* statusLine(const AlignOutcome& status)
{
    const QColor color = colorOf(status.tone);
    return row(6, {new IconView(iconOf(status.tone), 14, color),
                   expanded(paragraph(status.message, {.size = 12, .color = color}))});
}

// Tells a row from the others, also after its container track has been extracted.
QString rowKeyOf(const SubtitleChoice& choice)
{
    // Bitmap track 3 gives "b3", whatever its track id is at the time.
    return choice.bitmapTrack ? 'b' + QString::number(choice.bitmapTrack->number) : choice.trackId;
}

// Swaps what a placeholder layout holds while the placeholder keeps its position in the body.
void replaceContent(QBoxLayout* place, const LayoutItem& content)
{
    clearLayout(place);
    append(place, content);
}

}  // namespace

// The first tab is the session's active one, or the embedded one if there is none; load may still
// move it while no tab is pinned. The choices are drawn once before any have been read.
SubtitleDialog::SubtitleDialog(PlayerSessionController& session, Actions actions)
    : Dialog(kWidth),
      session_(session),
      actions_(std::move(actions)),
      tab_(session.subtitles().activeSubtitleTab().value_or(SubtitleTab::Embedded)),
      tabs_(new SubtitleTabStrip([this](SubtitleTab tab) { pinTab(tab); })),
      online_(new OnlineSubtitlePanel(session)),
      turnOff_(column(0)),
      list_(column(0)),
      footer_(column(0))
{
    setBody("字幕", buildBody(), {textButton("完成", [this] { dismiss(); })});
    connect(&session.timeline(), &CueTimeline::cuesChanged, this, [this] { reload(); });
    connect(online_, &OnlineSubtitlePanel::tracksChanged, this, [this] { reload(); });
    connect(online_, &OnlineSubtitlePanel::searchStateChanged, this, &SubtitleDialog::showTabs);
    connect(online_, &OnlineSubtitlePanel::downloaded, this,
            [this] { pinTab(SubtitleTab::Online); });
    showChoices();
    // The OCR footer depends on both values, so a change in either rebuilds the dialog through a
    // new read.
    followSession(
        session, this,
        [&] { return std::pair(session.ocr().ocrRunning(), session.ocr().canRunOcr()); },
        [this](auto) { reload(); });
}

// The list takes the room that the window leaves, and alone scrolls while there is enough of it.
void SubtitleDialog::resizeEvent(QResizeEvent*)
{
    // A room of 600 gives 600 - 136 = 464. A room of 900 would give 764 and is held to 580, and
    // one of 300 would give 164 and is raised to 260.
    body_->setFixedHeight(
        std::clamp(roomForCard().height() - kFrameHeight, kLeastBodyHeight, kBodyHeight));
}

QWidget* SubtitleDialog::buildBody()
{
    Button* refresh = textButton("刷新", [this] {
        status_.reset();
        reload();
        online_->refresh();
    });
    // The choice list and the online panel share one scroll area; showChoices hides the panel on
    // the other tabs.
    body_ = widgetOf(
        column(10, {turnOff_, row(8, {expanded(tabs_), refresh}),
                    expanded(new ScrollArea(column(8, {list_, online_, stretch}))), footer_}));
    return body_;
}

QLayout* SubtitleDialog::buildSubtitleList()
{
    // The spinner appears only when there is nothing to show yet. During a later read the old rows
    // stay in place.
    if (reading_ && choices_.empty())
        return padded(0, 16,
                      row(8, {new Spinner(14), label("正在读取容器字幕轨…", kHint), stretch}));
    // An error takes the place of the rows and the status line, even if choices from an earlier
    // read are still held.
    if (loadError_)
        return padded(
            2, 12,
            paragraph("读取字幕轨失败：" + *loadError_, {.size = 12, .color = VlTheme::kError}));
    QBoxLayout* list = column(6, {status_ ? statusLine(*status_) : nullptr});
    for (const SubtitleChoice& choice : choices_) {
        if (choice.tab() == tab_)
            append(list, buildChoiceRow(choice));
    }
    if (countIn(tab_) == 0 && !emptyHint().isEmpty())
        append(list, padded(2, 12, paragraph(emptyHint(), kHint)));
    return list;
}

// Builds one row from what the choice has behind it: a bitmap track, a stored copy or a container
// track. The callbacks capture copies, because choices_ may be replaced while the row is on
// screen.
QWidget* SubtitleDialog::buildChoiceRow(const SubtitleChoice& choice)
{
    const QString key = rowKeyOf(choice);
    ChoiceOption::Content content{.selected = choice.isCurrent,
                                  .edited = choice.isEdited,
                                  .label = choice.label,
                                  .detail = choice.detail,
                                  .aligning = aligningKey_ == key};
    // While one row is being aligned, no row can be tapped, so the track is not switched from here
    // in the middle of it.
    if (!aligningKey_) {
        content.onTap = [this, choice] {
            // A bitmap track has no text to select, so a tap offers recognition and leaves the
            // dialog open for the question.
            if (choice.bitmapTrack)
                return scope_.spawn(recognize(choice));
            dismiss();
            // Tapping the current row just closes the dialog.
            if (!choice.isCurrent)
                session_.subtitles().selectSubtitleChoice(choice);
        };
    }
    // Bitmap tracks have no text cues to align. The callback stays set during an alignment, as
    // align returns at once while another is running.
    if (!choice.bitmapTrack)
        content.onAlign = [this, choice] { scope_.spawn(align(choice)); };
    if (outcomes_.contains(key))
        content.outcome = outcomes_[key];
    // Deletion and calibration work on the stored copy, so a track still only in the container
    // gets neither, just a note that the first switch has to extract it.
    if (const auto& track = choice.storedTrack) {
        content.onDelete = [this, track] { scope_.spawn(deleteStored(*track)); };
        content.tools = buildRowTools(choice);
    } else if (choice.containerTrack) {
        content.detail += " · 首次切换需提取";
    }
    return new ChoiceOption(content);
}

QWidget* SubtitleDialog::buildRowTools(const SubtitleChoice& choice)
{
    const SubtitleTrack& track = *choice.storedTrack;
    auto* tools = new CalibrationTools(session_, track,
                                       [this, choice] { scope_.spawn(resetCalibration(choice)); });
    // Writes the applied offset back into choices_, so that rows rebuilt without a new read carry
    // it. The lookup goes by id because the list may have been replaced since the row was made.
    connect(tools, &CalibrationTools::offsetApplied, this, [this, id = track.id](Duration offset) {
        for (SubtitleChoice& choice : choices_) {
            if (choice.storedTrack && choice.storedTrack->id == id)
                choice.storedTrack->offset = offset;
        }
    });
    return tools;
}

// Explains an empty tab. An empty string means no hint: on the online tab only the sample gets
// one, since the panel below reports on the search itself.
QString SubtitleDialog::emptyHint() const
{
    if (tab_ == SubtitleTab::Online)
        return session_.media().isSample ? "内置示例没有对应的影片文件，无法在线检索字幕。" : "";
    if (tab_ == SubtitleTab::Sidecar)
        return "还没有挂载外挂字幕。";
    // Applies to an online source only while its analysis address is not local; with a local one,
    // the hint falls through to the reason the session gives for missing embedded tracks.
    if (session_.media().isOnlineSource() && !isLocalMediaUri(session_.previews().analysisUri()))
        return "这个片源没有自带字幕。";
    return session_.subtitles().missingEmbeddedReason().value_or("容器里没有可切换的内嵌字幕轨。");
}

// The online tab has no footer, hence the null layout.
QLayout* SubtitleDialog::buildTabFooter()
{
    if (tab_ == SubtitleTab::Embedded)
        return buildOcrFooter();
    if (tab_ != SubtitleTab::Sidecar)
        return nullptr;
    // The file route is awaited so that attach can move to the sidecar tab afterwards. The link
    // route is only started here, and the tab stays as it is.
    Button* file = outlinedButton(
        "加载本地字幕文件", [this] { scope_.spawn(attach(actions_.attachFile())); },
        Icon::InsertDriveFile);
    Button* link = outlinedButton("从链接加载字幕", [this] { actions_.attachLink(); }, Icon::Link);
    return column(10, {divider(), flow(8, 8, {file, link})});
}

QLayout* SubtitleDialog::buildOcrFooter()
{
    const auto run = [this] {
        dismiss();
        actions_.runOcr();
    };
    Button* button = outlinedButton("识别字幕（OCR）", run, Icon::DocumentScanner);
    button->setEnabled(session_.ocr().canRunOcr());
    // Shown below the button, so that a disabled one comes with its explanation.
    const auto reason = session_.ocr().ocrUnavailableReason();
    return column(10, {divider(), aligned(Qt::AlignLeft, button),
                       reason ? paragraph(*reason, kHint) : nullptr});
}

// Redraws everything that depends on tab_, choices_, status_, loadError_ or aligningKey_. Call it
// after changing any of them, unless a reload that ends here follows.
void SubtitleDialog::showChoices()
{
    const auto turnOff = [this] {
        dismiss();
        session_.subtitles().disableSubtitle();
    };
    const bool off = !session_.timeline().track();
    replaceContent(turnOff_,
                   new ChoiceOption({.selected = off, .label = "关闭字幕", .onTap = turnOff}));
    showTabs();
    online_->setVisible(tab_ == SubtitleTab::Online);
    replaceContent(list_, buildSubtitleList());
    replaceContent(footer_, buildTabFooter());
}

void SubtitleDialog::showTabs()
{
    for (const SubtitleTab tab : kSubtitleTabs) {
        const bool isOnline = tab == SubtitleTab::Online;
        // Search results count for the online tab once a search has succeeded; until then its
        // listed choices do. With 2 choices and 7 results it shows 2 during the search and 7 after
        // it.
        const int count = isOnline ? online_->resultCount().value_or(countIn(tab)) : countIn(tab);
        tabs_->showTab(
            tab, {.selected = tab == tab_,
                  .inUse = tab == currentTab(),
                  .busy = isOnline && online_->isSearching(),
                  .count = reading_ && choices_.empty() ? std::nullopt : std::optional(count)});
    }
}

int SubtitleDialog::countIn(SubtitleTab tab) const
{
    return int(std::ranges::count(choices_, tab, &SubtitleChoice::tab));
}

// The mark in the list comes first; the session's active tab stands in when no listed choice is
// current, as before the first read.
std::optional<SubtitleTab> SubtitleDialog::currentTab() const
{
    const auto current = std::ranges::find_if(choices_, &SubtitleChoice::isCurrent);
    return current == choices_.end() ? session_.subtitles().activeSubtitleTab() : current->tab();
}

std::optional<SubtitleTab> SubtitleDialog::firstFilledTab() const
{
    for (const SubtitleTab tab : kSubtitleTabs) {
        if (countIn(tab) > 0)
            return tab;
    }
    return std::nullopt;
}

// From here on load leaves the tab alone, so a refresh does not pull the learner away from a tab
// they chose or an action led to.
void SubtitleDialog::pinTab(SubtitleTab tab)
{
    tab_ = tab;
    tabPinned_ = true;
    showChoices();
}

// With showLoading false, the read happens without touching the loading state or an error on
// display; the calibration and alignment tasks use it so.
void SubtitleDialog::reload(bool showLoading)
{
    if (showLoading) {
        reading_ = true;
        // exchange clears the error and tells whether there was one. Only then is a redraw needed
        // before the read ends.
        if (std::exchange(loadError_, std::nullopt))
            showChoices();
    }
    loading_.restart(load());
}

// Reads the choices anew and redraws. After a failure choices_ keeps the previous list, though the
// error is shown in its place.
Task<> SubtitleDialog::load()
{
    auto listed = co_await session_.subtitles().listSubtitleChoices();
    reading_ = false;
    if (!listed) {
        const Failure& failure = listed.error();
        debugLog("[subtitle] 读取字幕候选失败：" + failure.toString() + "\n" + failure.cause);
        loadError_ = failure.cause.isEmpty() ? failure.message : failure.cause;
        co_return showChoices();
    }
    choices_ = std::move(*listed);
    debugLog(QString("[subtitle] 字幕候选已刷新：%1 条").arg(choices_.size()));
    // An unpinned tab follows the track in use, then the first tab with a choice, then falls back
    // to the embedded one.
    if (!tabPinned_)
        tab_ = currentTab().value_or(firstFilledTab().value_or(SubtitleTab::Embedded));
    showChoices();
}

// Moves to the sidecar tab once the attaching has ended, without looking at whether a file was
// attached.
Task<> SubtitleDialog::attach(Future<> attaching)
{
    co_await attaching;
    pinTab(SubtitleTab::Sidecar);
}

Task<> SubtitleDialog::recognize(SubtitleChoice bitmap)
{
    const Question question{
        .title = "识别位图字幕",
        .text = QString("「%1」不能直接读取文本（%2 位图字幕）。\n\n"
                        "现在开始 OCR 吗？识别会持续一段时间，完成后会自动作为字幕轨应用。")
                    .arg(bitmap.label, bitmap.bitmapTrack->codec),
        .yes = "开始识别"};
    // While another runs there is nothing to ask: starting only says so.
    if (!session_.ocr().ocrRunning() && !co_await confirm(this, question))
        co_return;
    // Closes only after the question, which is asked over this dialog; declining leaves the list
    // open.
    dismiss();
    actions_.startOcr(*bitmap.bitmapTrack);
}

// Asks, deletes the stored copy, then updates the list in memory before reading it again, so the
// row changes without waiting for that read.
Task<> SubtitleDialog::deleteStored(SubtitleTrack track)
{
    const Question question{.title = "删除字幕轨",
                            .text =
                                "会删掉这条轨和它的全部字幕（应用库缓存）。\n\n"
                                "视频文件与外挂字幕文件都不受影响，重新打开或重新识别还能再生成。",
                            .yes = "删除",
                            .destructive = true};
    if (!co_await confirm(this, question))
        co_return;
    debugLog(QString("[subtitle] 请求删除字幕轨 %1（kind=%2）").arg(track.id).arg(int(track.kind)));
    if (const auto deleted = co_await session_.subtitles().deleteSubtitleTrack(track); !deleted) {
        const Failure& failure = deleted.error();
        // Trimming drops the blank lines left over when the failure has no cause.
        showMessage(this, "删除失败", (failure.message + "\n\n" + failure.cause).trimmed());
        co_return;
    }
    markDeleted(track.id);
    // If that was the last choice in this tab, moves to the first tab that has one; with none
    // anywhere, the tab stays.
    if (countIn(tab_) == 0)
        tab_ = firstFilledTab().value_or(tab_);
    status_ = {"已删除这条字幕轨的缓存"};
    showChoices();
    reload();
}

// Until the next read: a track of the medium's own loses only its stored copy.
void SubtitleDialog::markDeleted(const QString& trackId)
{
    std::erase_if(choices_, [&](SubtitleChoice& choice) {
        if (!choice.storedTrack || choice.storedTrack->id != trackId)
            return false;
        choice.storedTrack.reset();
        // A choice with only a stored copy leaves the list. One that also has a container track
        // stays, and its row now shows the extraction note instead of the tools.
        return !choice.containerTrack && !choice.bitmapTrack && !choice.streamRendition;
    });
}

// Needs a choice with a stored track, which holds for its caller, the row tools.
Task<> SubtitleDialog::resetCalibration(SubtitleChoice choice)
{
    const QString trackId = choice.storedTrack->id;
    // Read before the wait, since the current track may change during it and the message is about
    // the moment of the request.
    const bool inUse = session_.timeline().isCurrentSubtitleTrack(trackId);
    if (co_await session_.calibrator().resetSubtitleCalibrationFor(trackId))
        status_ = {inUse ? "已清除校准，字幕回到原始时间轴" : "已清除这条字幕的校准"};
    // The alignment result under the row is removed even if the reset did not succeed.
    outcomes_.remove(rowKeyOf(choice));
    reload(false);
}

// Aligns one choice at a time, with aligningKey_ as both the lock and the mark of the busy row. It
// is set before the redraw, so the rows come back with their taps disabled.
Task<> SubtitleDialog::align(SubtitleChoice choice)
{
    if (aligningKey_)
        co_return;
    debugLog("[subtitle/align] 轨道列表开始：" + choice.label);
    aligningKey_ = rowKeyOf(choice);
    status_.reset();
    showChoices();
    const auto aligned = co_await awaitAlignment(session_.aligner().autoAlignSubtitleChoice(choice),
                                                 "[subtitle/align] 轨道列表结束");
    // The row and the status line start from the same outcome. The failure text below replaces
    // only the status message, so the row keeps the wording of outcomeOf.
    status_ = outcomes_[*aligningKey_] = outcomeOf(aligned);
    if (!aligned)
        status_->message =
            aligned.error().inconclusive ? kInconclusiveAlignmentText : aligned.error().message;
    // Released only after the outcome has been stored under it, and before the reload, whose
    // redraw makes the rows tappable again.
    aligningKey_.reset();
    reload(false);
}

}  // namespace vl
