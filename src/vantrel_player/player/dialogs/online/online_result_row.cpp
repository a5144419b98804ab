/*
 * Shows one found subtitle with its name, source details, language and match tag, in a row that
 * downloads it on a tap. The fixed parts are built once in the constructor, while setState() sets
 * what changes: activity, calibration and outcome. The row keeps no state beyond its widgets, so
 * each call has to pass the complete state.
 */
#include "vantrel_player/player/dialogs/online/online_result_row.h"

#include "vantrel_player/app/language_names.h"
#include "vantrel_player/player/dialogs/calibration_tools.h"
#include "vl_core/text.h"
#include "vl_subtitle_online/sources/subtitle_source.h"

namespace vl {
namespace {

QString nameOf(const RemoteSubtitle& result)
{
    // A blank file name counts as missing and gives way to the release name, then to a
    // placeholder.
    return nonBlank(result.fileName).value_or(result.releaseName.value_or("未命名字幕"));
}

QString compactCount(std::int64_t count)
{
    // 9999 is written out, while 12345 becomes "1.2 万".
    return count < 10'000 ? QString::number(count)
                          : QString::number(double(count) / 10'000, 'f', 1) + " 万";
}

QString metaOf(const RemoteSubtitle& result)
{
    QStringList parts{subtitleSourceLabel(result.source), result.releaseName.value_or(QString())};
    if (result.downloadCount > 0)
        parts.append("下载 " + compactCount(result.downloadCount));
    // The rating is shown whenever there is one, even 0, whereas a download count of 0 is left
    // out.
    if (result.rating)
        parts.append("评分 " + QString::number(*result.rating, 'f', 1));
    if (result.frameRate)
        parts.append(QString::number(*result.frameRate, 'f', 3) + " fps");
    if (result.hearingImpaired)
        parts.append("含音效描述");
    if (result.isTranslatedByMachine())
        parts.append("机翻");
    // Drops the empty entry left by a missing release name, which would otherwise show as a
    // doubled separator.
    parts.removeAll(QString());
    return parts.join(" · ");
}

// An unknown code is its own name, so it is shown once.
Tag* languagePill(const QString& code)
{
    return new Tag(languageDisplayName(code),
                   code.toLower() == "ze" ? VlTheme::kPrimary : VlTheme::kTextSecondary);
}

}  // namespace

// The line is built from calibration_, which therefore has to stay declared before
// calibrationLine_ in the class.
OnlineResultRow::OnlineResultRow(const RemoteSubtitle& result, Action onSelect, Action onReset)
    : calibrationLine_(
          widgetOf(row(4, {calibration_, subtitleResetButton(std::move(onReset)), stretch})))
{
    downloadIcon_->setToolTip("下载这条字幕并自动校准时间轴");
    auto* texts =
        column(2, {label(nameOf(result)), paragraph(metaOf(result), VlTheme::caption(), 2),
                   calibrationLine_, progress_});
    auto* content =
        row(8, {
                   expanded(texts),
                   languagePill(result.language.trimmed()),
                   result.movieHashMatch ? new Tag("时间轴已对齐", VlTheme::kGreen) : nullptr,
                   spinner_,
                   downloadIcon_,
               });
    // The whole row takes the tap; the download icon is just a picture inside it.
    area_ = new Clickable(padded(8, 8, content), std::move(onSelect));
    area_->setBackground({.radius = VlTheme::kRadiusSmall});
    setLayout(column(0, {area_}));
}

void OnlineResultRow::setState(const State& state)
{
    const bool busy = !state.activity.isEmpty();
    // Disabling the area also disables the reset button inside it, so a calibration cannot be
    // reset from this row while it is busy.
    area_->setEnabled(!busy);
    spinner_->setVisible(busy);
    downloadIcon_->setVisible(!busy);
    calibration_->setText(state.calibration);
    calibrationLine_->setVisible(!state.calibration.isEmpty());
    // While the row is busy, the activity hides the last outcome, in text and colour alike. With
    // neither to show, the line disappears.
    progress_->setText(busy ? state.activity : state.outcome.message);
    progress_->setColor(busy ? VlTheme::kTextSecondary : colorOf(state.outcome.tone));
    progress_->setVisible(!progress_->text().isEmpty());
}

}  // namespace vl
