/*
 * Shows background work as two chips, each with a spinner, a text and a cancel button. The textOf
 * overloads turn a state into a text, and an empty text is what hides a chip. The pack chip
 * follows PackInstall::changed, the recognition chip follows the session.
 */
#include "vantrel_player/player/ocr/ocr_status_chips.h"

#include "vantrel_player/player/follow_session.h"
#include "vantrel_player/player/ocr/pack_install_view.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

class StatusChip : public VlPanel {
public:
    explicit StatusChip(Action onCancel) : StatusChip(label({}, {.size = 12}), std::move(onCancel))
    {}

    // An empty text hides the chip.
    void setText(const QString& text)
    {
        text_->setText(text);
        setVisible(!text.isEmpty());
    }

private:
    // The label arrives as a parameter because the base class needs it for its row before text_ is
    // initialised.
    StatusChip(Label* text, Action onCancel)
        : VlPanel(
              row(8, {new Spinner(14), text, textButton("取消", std::move(onCancel))->compact()}),
              {.color = QColor::fromRgba(0xE614161B),
               .radius = VlTheme::kRadiusPill,
               .padding = {12, 2, 2, 2}}),
          text_(text)
    {
        setAttribute(Qt::WA_NoMousePropagation);
        hide();
    }

    Label* text_;
};

QString textOf(const std::optional<PackInstallView>& view)
{
    constexpr std::array kStages{"等待确认", "安装中", "启用中"};
    // An installation in the foreground gives no text, as its dialog shows it. In the background,
    // the second of three packs at 0.42 ends in "2/3 42%"; without a fraction the stage name
    // stands there.
    if (!view || !view->background)
        return {};
    return "OCR 语言包 " + view->positionLabel()
           + (view->progress ? percentText(*view->progress) : kStages[std::size_t(view->stage)]);
}

QString textOf(const std::optional<OcrJobProgress>& progress)
{
    // Indexed by the job's stage, and used only while there is no fraction.
    constexpr std::array kStages{"正在准备 OCR 引擎…", "正在识别字幕…", "正在保存识别结果…"};
    if (!progress)
        return {};
    const auto fraction = progress->fraction();
    return fraction ? "OCR 识别中 " + percentText(*fraction)
                    : kStages[std::size_t(progress->stage)];
}

}  // namespace

QWidget* ocrStatusChips(PlayerSessionController& session, PackInstall& install)
{
    // Both callbacks refer to the caller's objects, so session and install must outlive the chips.
    auto* pack = new StatusChip([&] { emit install.cancelRequested(); });
    auto* ocr = new StatusChip([&] { session.ocr().cancelOcr(); });
    QWidget* chips =
        widgetOf(column(4, {aligned(Qt::AlignRight, pack), aligned(Qt::AlignRight, ocr)}));
    QObject::connect(&install, &PackInstall::changed, pack,
                     [pack, &install] { pack->setText(textOf(install.view())); });
    followSession(
        session, ocr, [&] { return textOf(session.ocr().ocrProgress()); },
        [ocr](const QString& text) { ocr->setText(text); });
    return chips;
}

}  // namespace vl
