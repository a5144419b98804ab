/*
 * Builds the player's top bar and the bodies that stand in for the player while a medium opens or
 * after that has failed. The buttons look up their navigator when clicked, because they are built
 * before they are placed inside one.
 */
#include "vantrel_player/player/player_chrome.h"

#include "vantrel_player/ui/navigation_icons.h"
#include "vantrel_player/ui/top_bar.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

QWidget* homeBackButton()
{
    auto* button = new Clickable(centered(new HomeIcon(VlTheme::kWhite, 24)));
    button->setFixedSize(36, 36);
    button->setBackground({.radius = VlTheme::kRadiusSmall}, VlTheme::kRaised);
    button->setToolTip("首页");
    // Goes back to the first page, past whatever lies between, unlike the button of failurePanel,
    // which leaves one page. The captured button is also the sender, so the handler cannot outlive
    // it.
    QObject::connect(button, &Clickable::clicked,
                     [button] { Navigator::of(button)->popToFirst(); });
    return widgetOf(padded(6, 0, button));
}

}  // namespace

QWidget* playerTopBar(const QString& title, const LayoutItem& trailing)
{
    return new TopBar(
        row(4, {homeBackButton(), expanded(label(title, {.size = 15, .weight = 500})), trailing}));
}

QWidget* openingView(const std::optional<QString>& title)
{
    auto* waiting =
        new VlPanel(centered(new Spinner(28, VlTheme::kWhite)),
                    {.color = VlTheme::kBlack, .borderColor = VlTheme::kTransparent, .radius = 0});
    return widgetOf(column(0, {playerTopBar(title.value_or("正在打开")), expanded(waiting)}));
}

QWidget* openFailureView(const QString& message)
{
    auto* panel = failurePanel(paragraph(message, {.size = 15})->align(Qt::AlignHCenter));
    return widgetOf(
        column(0, {playerTopBar("打开失败"), stretch, atMostWide(420, panel), stretch}));
}

QWidget* failurePanel(const LayoutItem& explanation)
{
    // Made with an empty action because the handler needs the button itself to find the navigator.
    auto* back = outlinedButton("返回", {});
    QObject::connect(back, &Button::clicked, [back] { Navigator::of(back)->maybePop(); });
    return new VlPanel(column(
        12, {aligned(Qt::AlignHCenter, new IconView(Icon::ErrorOutline, 30, VlTheme::kError)),
             explanation, gap(4), aligned(Qt::AlignHCenter, back)}));
}

}  // namespace vl
