/*
 * Shows a checkable pill whose label and small switch mirror one checked state, held by the pill
 * itself. The toggled signal leads to showState, which sets colours, switch and tooltip together.
 */
#include "vantrel_player/player/transcript/follow_toggle.h"

#include "vl_design/kit.h"

namespace vl {

FollowToggle::FollowToggle()
    : Clickable({}), label_(label("自动跟随", {.size = 11})), switch_(new Switch(true, {}))
{
    switch_->setFixedSize(22, 12);
    switch_->setFocusPolicy(Qt::NoFocus);
    // Clicks pass through to the pill, so the switch cannot flip by itself and disagree with it.
    switch_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayout(padded({9, 0, 6, 0}, row(5, {label_, switch_})));
    setFixedHeight(22);
    setAccessibleName(label_->text());
    setCheckable(true);
    connect(this, &Clickable::toggled, this, &FollowToggle::showState);
    // Comes after the connection, so that this change can reach showState and give the pill its
    // first look.
    setChecked(true);
}

void FollowToggle::showState()
{
    const bool on = isChecked();
    const QColor color = on ? VlTheme::kPrimary : VlTheme::kTextSecondary;
    label_->setColor(color);
    switch_->setChecked(on);
    setBackground({.color = withOpacity(color, 0.12), .radius = VlTheme::kRadiusPill},
                  withOpacity(color, 0.2));
    setToolTip(on ? "跟随播放进度；手动滚动字幕会关闭" : "已暂停跟随，点击恢复");
}

}  // namespace vl
