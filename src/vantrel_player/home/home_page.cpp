#include "vantrel_player/home/home_page.h"

#include "vantrel_player/ui/app_navigation.h"
#include "vantrel_player/ui/top_bar.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

QWidget* section(const QString& title)
{
    return widgetOf(column(0, {new TopBar(label(title, {.size = 15, .weight = 500})), stretch}));
}

}  // namespace

HomePage::HomePage(AppServices&, std::optional<QString>)
    : navigation_(new AppNavigation(
          {section("Vantrel Player"), section("片库"), section("生词本"), section("个人资料")},
          [this](AppSection chosen) { navigation_->setSelected(chosen); }))
{
    setLayout(column(0, {navigation_}));
}

}  // namespace vl
