/*
 * Searches online subtitles for the open medium, lists them, and on a tap downloads one and aligns
 * it. The steps run as coroutines that write their progress into shared fields, such as activity_,
 * error_ and success_, and then call showState(), which redraws the status line and passes each
 * row its part. Outcomes and calibrations are kept by track id, so they survive a rebuild of the
 * rows. The form for sources and language takes the place of the list while it is open.
 */
#include "vantrel_player/player/dialogs/online/online_subtitle_panel.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/player/dialogs/align_notice.h"
#include "vantrel_player/player/dialogs/online/subtitle_source_form.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_core/log.h"

namespace vl {
namespace {

constexpr int kStatusHeight = 36;

TextStyle statusStyle(const QColor& color = VlTheme::kTextSecondary)
{
    return {.size = 12, .color = color};
}

// "The Hill (2023)", when all the results are for one title.
std::optional<QString> matchedTitleLabel(const RemoteSubtitles& results)
{
    // Needs at least one result, which summaryOf() makes sure of by returning early for an empty
    // list.
    const RemoteSubtitle& first = results.front();
    // One different or missing title is enough to give up: with 19 of 20 results for the same
    // film, no title is named.
    if (!first.title
        || std::ranges::count(results, first.title, &RemoteSubtitle::title) < std::ssize(results))
        return std::nullopt;
    return first.year ? *first.title + QString(" (%1)").arg(*first.year) : first.title;
}

QString summaryOf(const RemoteSubtitles& results)
{
    if (results.empty())
        return "没找到字幕，可改片名或检索语言";
    const auto title = matchedTitleLabel(results);
    return (title ? "匹配影片 " + *title + " · " : QString("检索结果 "))
           + QString::number(results.size()) + " 条";
}

QString detailOf(const Result<SubtitleAlignment>& aligned)
{
    if (!aligned)
        return aligned.error().inconclusive ? kInconclusiveAlignmentText
                                            : "自动对齐失败：" + aligned.error().message;
    // Tested before the text about a saved calibration, so a negligible change is not announced as
    // one.
    if (alignmentNeedsNothing(*aligned))
        return "这条字幕本来就对得上，可以直接用";
    const QString stretched = "含帧率补偿 " + QString::number(aligned->scale, 'f', 3) + " · ";
    return (compensatesFrameRate(*aligned) ? stretched : QString())
           + "校准值已保存，可在字幕列表里微调或复原";
}

QLayout* busyLine(const QString& text)
{
    return row(8, {new Spinner(14), expanded(label(text, statusStyle()))});
}

QLayout* successLine(const QString& text, const AlignOutcome& detail)
{
    // The download has succeeded even if the alignment failed, so the headline stays green and
    // just the detail below it turns red.
    const QColor detailColor =
        detail.tone == AlignTone::Error ? VlTheme::kError : VlTheme::kTextSecondary;
    auto* detailLabel = detail.message.isEmpty()
                            ? nullptr
                            : paragraph(detail.message, {.size = 11, .color = detailColor});
    return row(8,
               {new IconView(Icon::CheckCircleOutline, 16, VlTheme::kGreen),
                expanded(column(2, {paragraph(text, statusStyle(VlTheme::kGreen)), detailLabel}))});
}

}  // namespace

OnlineSubtitlePanel::OnlineSubtitlePanel(PlayerSessionController& session)
    : session_(session),
      list_(widgetOf(column(4, {status_, rowList_}))),
      form_(new SubtitleSourceForm(*session.services().onlineSubtitles))
{
    setLayout(column(0, {list_, form_}));
    // Needed for a sample as well: refresh() does nothing there, and this call is what hides both
    // form and list.
    showForm(false);
    connect(form_, &SubtitleSourceForm::saved, this, &OnlineSubtitlePanel::refresh);
    connect(form_, &SubtitleSourceForm::dismissed, this, [this] { showForm(false); });
    // Every change of a calibration, of whichever track, comes with a notice.
    connect(&session, &PlayerSessionController::noticePosted, this,
            [this] { calibrating_.spawn(readCalibrations()); });
    refresh();
}

void OnlineSubtitlePanel::refresh()
{
    if (!session_.media().isSample)
        search_.restart(search());
}

Task<> OnlineSubtitlePanel::search()
{
    error_.clear();
    success_.clear();
    showForm(false);
    setSearchState(true, std::nullopt);
    const auto found = co_await session_.online().searchOnlineSubtitles(form_->query());
    // The labels are read before the new rows exist, so that the first state the rows get already
    // contains their calibration.
    co_await readCalibrations();
    // A failed search empties the list, so the results of an earlier query do not stand below the
    // error.
    setResults(found.value_or(RemoteSubtitles()));
    error_ = found ? QString() : found.error().message;
    // Comes after the results and the error are stored, because it redraws the status line, fills
    // the new rows and tells listeners that the search is over.
    setSearchState(false, found ? std::optional<int>(found->size()) : std::nullopt);
    // Runs once the results are on screen, so they do not wait for it. Listeners hear of changed
    // tracks only if the count is above 0.
    if (co_await session_.online().backfillOnlineSubtitleNames(results_) > 0)
        emit tracksChanged();
}

// Takes the result by value, because the coroutine may outlast the row and the list it came from.
Task<> OnlineSubtitlePanel::downloadAndAlign(RemoteSubtitle result)
{
    busyTrackId_ = session_.online().onlineTrackIdFor(result);
    activity_ = "正在下载字幕…";
    error_.clear();
    success_.clear();
    // The outcome of an earlier alignment would otherwise come back in the row if this download
    // failed.
    outcomes_.remove(busyTrackId_);
    showState();
    const auto attached = co_await session_.online().attachOnlineSubtitle(result);
    debugLog("[online-subtitle] 下载结果："
             + (attached ? QString("成功") : "失败 " + attached.error().toString()));
    if (attached) {
        // Sent as soon as the subtitle is attached, without waiting for the alignment, which can
        // take up to a minute. tracksChanged follows after it.
        emit downloaded();
        debugLog("[online-subtitle] 下载后自动对齐开始：" + result.fileName);
        co_await align(QString("字幕已加载并应用 · 共 %1 条").arg(attached->cues.size()));
        emit tracksChanged();
    } else {
        error_ = attached.error().message;
    }
    // Reached after success and failure alike. Without it the row would stay busy and take no more
    // taps.
    activity_.clear();
    showState();
}

Task<> OnlineSubtitlePanel::align(QString loadedText)
{
    activity_ = kAligningText;
    showState();
    // No track is passed: the aligner works on the session's current subtitle, so this must follow
    // the attaching of the download.
    const auto aligned = co_await awaitAlignment(session_.aligner().autoAlignCurrentSubtitle(),
                                                 "[online-subtitle] 自动对齐结束");
    // Must come before the outcome is stored. If this alignment removed an earlier calibration,
    // readCalibrations() would take that for an undo and delete the new outcome at once.
    co_await readCalibrations();
    const AlignOutcome outcome = outcomeOf(aligned);
    outcomes_[busyTrackId_] = outcome;
    // If the alignment failed, the message still says that the subtitle was loaded, and detail_
    // carries the reason.
    success_ = aligned ? loadedText + " · " + outcome.message : loadedText;
    detail_ = {detailOf(aligned), outcome.tone};
}

Task<> OnlineSubtitlePanel::resetCalibration(QString trackId)
{
    co_await session_.calibrator().resetSubtitleCalibrationFor(trackId);

    emit tracksChanged();
}

Task<> OnlineSubtitlePanel::readCalibrations()
{
    const auto labels = co_await session_.calibrator().subtitleCalibrationLabels();
    // What was said about an alignment is no longer true once it has been undone.
    for (const QString& trackId : calibrations_.keys()) {
        // Concerns tracks that had a label before and have none now. The success message is
        // cleared just when an outcome was really removed, so undoing the calibration of a track
        // without one leaves it alone.
        if (!labels.contains(trackId) && outcomes_.remove(trackId))
            success_.clear();
    }
    calibrations_ = labels;
    showState();
}

void OnlineSubtitlePanel::setSearchState(bool searching, std::optional<int> resultCount)
{
    searching_ = searching;
    resultCount_ = resultCount;
    showState();
    emit searchStateChanged();
}

void OnlineSubtitlePanel::setResults(RemoteSubtitles results)
{
    results_ = std::move(results);
    // The map holds plain pointers to the widgets in rowList_, so both are emptied together.
    rows_.clear();
    clearLayout(rowList_);
    for (const RemoteSubtitle& result : results_) {
        const QString trackId = session_.online().onlineTrackIdFor(result);
        const auto select = [this, result] {
            // One download runs at a time for the whole list, and taps on other rows are ignored
            // meanwhile. This is why a single busyTrackId_ and activity_ are enough.
            if (!downloading_.isRunning())
                downloading_.spawn(downloadAndAlign(result));
        };
        rows_[trackId] = new OnlineResultRow(
            result, select, [this, trackId] { calibrating_.spawn(resetCalibration(trackId)); });
        append(rowList_, divider());
        append(rowList_, rows_[trackId]);
    }
}

void OnlineSubtitlePanel::showForm(bool shown)
{
    // For a sample the list stays hidden even after the form is closed.
    list_->setVisible(!shown && !session_.media().isSample);
    form_->setVisible(shown);
}

void OnlineSubtitlePanel::showState()
{
    clearLayout(status_);
    QWidget* line = widgetOf(padded({8, 2, 0, 2}, statusLine()));
    // A common minimum height keeps the rows below from jumping when the status line changes its
    // kind.
    line->setMinimumHeight(kStatusHeight);
    append(status_, line);
    for (const auto& [trackId, resultRow] : rows_.asKeyValueRange()) {
        // The activity goes to the busy track alone. Tracks without an entry in the maps get empty
        // values, which hide those lines in the row.
        resultRow->setState({.activity = trackId == busyTrackId_ ? activity_ : QString(),
                             .calibration = calibrations_.value(trackId),
                             .outcome = outcomes_.value(trackId)});
    }
}

QLayout* OnlineSubtitlePanel::statusLine()
{
    // The order sets the priority: a download or alignment hides a running search, both hide an
    // error, and an error hides a success.
    if (!activity_.isEmpty())
        return busyLine(activity_);
    if (searching_)
        return busyLine("正在检索在线字幕…");
    if (error_.isEmpty())
        return success_.isEmpty() ? readyLine() : successLine(success_, detail_);
    // The form stays within reach, for another key or source may be the remedy.
    return row(8, {new IconView(Icon::ErrorOutline, 16, VlTheme::kError),
                   expanded(paragraph(error_, statusStyle(VlTheme::kError))),
                   textButton("重试", [this] { refresh(); })->compact(), formButton()});
}

QLayout* OnlineSubtitlePanel::readyLine()
{
    return row(4, {
                      expanded(label(summaryOf(results_), statusStyle())),
                      results_.empty() ? textButton("改片名", [this] { showForm(true); })->compact()
                                       : nullptr,
                      iconButton(Icon::Refresh, "重新检索", [this] { refresh(); }),
                      formButton(),
                  });
}

Button* OnlineSubtitlePanel::formButton()
{
    return iconButton(Icon::Tune, "字幕源与语言", [this] { showForm(true); });
}

}  // namespace vl
