#include "vantrel_player/app/startup_page.h"

#include "vantrel_player/ui/brand_mark.h"
#include "vantrel_player/ui/top_bar.h"
#include "vl_core/app_title.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr TextStyle kMessageStyle{.color = VlTheme::kTextSecondary};

LayoutItem middle(QWidget* widget)
{
    return aligned(Qt::AlignHCenter, widget);
}

QWidget* loadingPanel()
{
    auto* progress = new ProgressBar(2);
    progress->setFixedWidth(160);
    return widgetOf(atMostWide(
        420,
        column(8, {
                      middle(new BrandMark(48)),
                      gap(8),
                      middle(label(kAppTitle, {.size = 20, .weight = 600})),
                      middle(label("正在准备本地库与离线词库…", kMessageStyle)),
                      gap(12),
                      middle(progress),
                      gap(12),
                      middle(label("首次启动会解压随包词典，通常只需要几秒。", VlTheme::caption())),
                  })));
}

QWidget* failurePanel(Label* message, Action onRetry)
{
    QLayout* content = column(10, {
                                      middle(new IconView(Icon::ErrorOutline, 32, VlTheme::kError)),
                                      middle(label("启动失败", VlTheme::title())),
                                      message,
                                      gap(8),
                                      middle(filledButton("重试", std::move(onRetry))),
                                  });
    return widgetOf(atMostWide(460, new VlPanel(content, {.padding = {24, 24, 24, 24}})));
}

}  // namespace

StartupPage::StartupPage(Action onRetry)
    : message_(paragraph({}, kMessageStyle)->align(Qt::AlignHCenter)),
      loading_(loadingPanel()),
      failure_(failurePanel(message_, [this, onRetry = std::move(onRetry)] {
          failure_->hide();
          loading_->show();
          onRetry();
      }))
{
    failure_->hide();
    setLayout(column(0, {new CaptionDragArea(gap(VlTheme::kTopBarHeight)), stretch,
                         padded(24, 0, column(0, {loading_, failure_})), stretch,
                         gap(VlTheme::kTopBarHeight)}));
}

void StartupPage::showFailure(const Failure& failure)
{
    message_->setText(failure.message);
    loading_->hide();
    failure_->show();
}

}  // namespace vl
