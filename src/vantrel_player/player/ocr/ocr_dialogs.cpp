/*
 * Builds the dialogs around a recognition: what to read, what to do about missing language packs,
 * how an installation is going, and a plain wait. The two questions hand back a value through
 * answer and end without one through dismiss. The installation dialog keeps no state: it redraws
 * from PackInstall on each change, and its buttons only pass requests to that object.
 */
#include "vantrel_player/player/ocr/ocr_dialogs.h"

#include "vantrel_player/app/language_names.h"
#include "vantrel_player/player/dialogs/choice_option.h"
#include "vl_design/kit.h"
#include "vl_media/language_codes.h"

namespace vl {
namespace {

const TextStyle kBody{.color = VlTheme::kTextSecondary, .lineHeight = 1.5};
const TextStyle kNote{.size = 12, .color = VlTheme::kTextMuted, .lineHeight = 1.5};

// The first track whose language key is "zh" wins, else the first track of all: with en, zh, zh it
// is the second. Without tracks the source is empty, which stands for reading the picture.
OcrSource preferredOf(const std::vector<EmbeddedSubtitleInfo>& tracks)
{
    for (const EmbeddedSubtitleInfo& track : tracks) {
        if (cueLanguageKey(track.language) == "zh")
            return track;
    }
    return tracks.empty() ? OcrSource() : tracks.front();
}

QString labelOf(const OcrLanguageRequirement& requirement)
{
    return languageDisplayName(requirement.tag) + "（" + requirement.systemTag + "）";
}

QString missingPacksText(const OcrLanguagePlan& plan)
{
    // Lists one line per missing pack, then names the model that would read the subtitles without
    // them: the plan's engine language if it has one, else the system default.
    QString text = "识别这条字幕还需要这些 OCR 语言包：\n";
    for (const OcrLanguageRequirement& requirement : plan.missing())
        text += "· " + labelOf(requirement) + '\n';
    return text + "\n安装需要管理员权限，会从系统的软件源下载组件（每个几 MB）。\n也可以先改用"
           + (plan.engineLanguage ? ' ' + *plan.engineLanguage + " 模型" : "系统默认模型")
           + "识别，缺少语言包的字幕行会出现较多错误。";
}

QString explanationOf(const PackInstallView& view)
{
    // positionLabel ends in a space and is empty for a single pack, so the position is named only
    // when there are several.
    return (view.count > 1 ? "第 " + view.positionLabel() + "个语言包：" : QString()) + "为"
           + labelOf(view.requirement)
           + "安装系统 OCR 语言包。系统会弹出管理员权限确认，请完成验证。";
}

QString stageLineOf(const PackInstallView& view)
{
    // The stage is used as an index, so the texts must stay in the order of PackStage.
    constexpr std::array kStages{"正在请求管理员权限…", "正在下载并安装…", "安装完成，正在启用…"};
    return kStages[std::size_t(view.stage)]
           + (view.progress ? ' ' + percentText(*view.progress) : QString());
}

}  // namespace

OcrChoiceDialog::OcrChoiceDialog(std::vector<EmbeddedSubtitleInfo> tracks)
    : Prompt(520), tracks_(std::move(tracks))
{
    // Selecting here fills options_ before it is shown and makes sure that the start button has a
    // source to answer with. It reads tracks_ because the parameter has been moved from.
    select(preferredOf(tracks_));
    auto* about = paragraph("字幕是画面的一部分，需要用系统 OCR 转成文字。"
                            "识别只在本机进行，结果可能存在错误；不会修改或写入视频文件。",
                            kBody);
    auto* noTracks =
        tracks_.empty()
            ? paragraph("没有发现 PGS 位图字幕轨；如果字幕已经烧进画面，可以使用画面抽帧识别。",
                        kNote)
            : nullptr;
    setBody("识别字幕（OCR）", column(12, {about, noTracks, options_}),
            {textButton("取消", [this] { dismiss(); }),
             filledButton("开始识别", [this] { answer(selected_); })});
}

// Takes the source by value: a tap passes the copy held by the very option that clearLayout
// removes, so a reference to it could dangle.
void OcrChoiceDialog::select(OcrSource source)
{
    selected_ = std::move(source);
    const auto offer = [this](const OcrSource& option, const QString& name, const QString& detail) {
        // The mark comes from comparing each option with selected_, which is why it is set first
        // and the whole list is built anew on each tap.
        append(options_, new ChoiceOption({.selected = option == selected_,
                                           .label = name,
                                           .detail = detail,
                                           .onTap = [this, option] { select(option); }}));
    };
    clearLayout(options_);
    if (!tracks_.empty()) {
        append(options_, new VlSectionLabel("容器里的 PGS 字幕轨"));
        for (const EmbeddedSubtitleInfo& track : tracks_) {
            offer(track, track.displayLabel(),
                  QString("轨道 #%1 · %2 · PGS 位图")
                      .arg(track.number)
                      .arg(languageDisplayName(track.language)));
        }
        append(options_, new VlSectionLabel("或"));
    }
    offer(std::nullopt, "画面抽帧识别（硬字幕）", "每隔约 1.2 秒截一张画面，只识别底部；速度较慢");
}

OcrPackMissingDialog::OcrPackMissingDialog(const OcrLanguagePlan& plan) : Prompt(520)
{
    setBody("缺少 OCR 语言包", paragraph(missingPacksText(plan), kBody),
            {textButton("取消", [this] { dismiss(); }),
             textButton("改用已安装模型", [this] { answer(PackChoice::Fallback); }),
             filledButton("安装语言包", [this] { answer(PackChoice::Install); })});
}

OcrPackInstallDialog::OcrPackInstallDialog(PackInstall& install) : Dialog(460)
{
    auto* explanation = paragraph({}, kBody);
    auto* bar = new ProgressBar(6);
    auto* stage = label({});
    auto* note = paragraph(
        "组件从系统的软件源下载，可能要几分钟。选择“后台运行”会收起这个窗口，安装继续，画面不会被挡住。"
        "取消只停止等待；已经通过管理员确认的安装可能仍会在系统里继续。",
        kNote);
    // Cancelling does not close the dialog directly. The button emits cancelRequested, and the
    // dialog goes once the view has been emptied.
    setDismissible(false);
    setBody("安装 OCR 语言包", column(12, {explanation, bar, stage, note}),
            {textButton("取消", [&install] { emit install.cancelRequested(); }),
             filledButton("后台运行", [&install] { install.moveToBackground(); })});

    // Captures the widgets by pointer and the installation by reference, as it runs long after the
    // constructor has returned.
    const auto follow = [=, this, &install] {
        const auto& view = install.view();
        // An empty view means that the installation ended or was cancelled; a background one means
        // that moveToBackground was called. Both arrive through changed.
        if (!view || view->background)
            return dismiss();
        explanation->setText(explanationOf(*view));
        bar->setValue(view->progress);
        stage->setText(stageLineOf(*view));
    };
    // The first call fills the texts, which start out empty.
    follow();
    connect(&install, &PackInstall::changed, this, follow);
}

BusyDialog::BusyDialog(const QString& message) : Dialog(440)
{
    setDismissible(false);
    setBody({}, row(16, {new Spinner(22), expanded(label(message, {.size = 14}))}));
}

}  // namespace vl
