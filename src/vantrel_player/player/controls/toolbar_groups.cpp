/*
 * Builds the loop buttons and the rate stepper as framed groups. A tap only calls the session's
 * LoopController or VolumeRate; the look of the buttons is set in the followSession callbacks, so
 * a change made elsewhere shows up the same way. The handlers refer to objects inside the session,
 * which must outlive the groups.
 */
#include "vantrel_player/player/controls/toolbar_groups.h"

#include "vantrel_player/player/controls/bar_widgets.h"
#include "vantrel_player/player/follow_session.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

// The two states differ in colours alone, so switching between them does not shift the row.
ButtonLook segmentLook(bool active)
{
    return {.text = {.size = 12,
                     .weight = 600,
                     .color = active ? VlTheme::kGreen : VlTheme::kTextSecondary},
            .box = {.color = withOpacity(VlTheme::kGreen, active ? 0.18 : 0), .radius = 5},
            .hoverColor = active ? withOpacity(VlTheme::kGreen, 0.26) : VlTheme::kHoverTint,
            .height = 26,
            .padding = 0};
}

Button* loopSegment(const QString& label, int width, const QString& tooltip, Action onTap)
{
    // Starts unlit; the callback in loopControls puts the real state on it.
    auto* segment = new Button(label, Icon::None, segmentLook(false), std::move(onTap));
    segment->setFixedWidth(width);
    segment->setToolTip(tooltip);
    return segment;
}

}  // namespace

QWidget* loopControls(PlayerSessionController& session)
{
    LoopController& loops = session.loops();
    auto* sentence = loopSegment("逐句", 40, "逐句复读 (R)", [&] { loops.toggleSentenceLoop(); });
    auto* a = loopSegment("A", 30, "设置 A 点 (A)", [&] { loops.setLoopA(); });
    auto* b = loopSegment("B", 30, "设置 B 点 (B)", [&] { loops.setLoopB(); });
    auto* clear = stepButton(Icon::Loop, "清除循环 (Esc)", [&] { loops.clearLoop(); });
    auto* group = toolbarGroup({sentence, a, b, padded(2, 0, verticalDivider(14)), clear});

    // The end is followed along with the mode, because it can be set or removed while the mode
    // stays Ab, and A and B must then swap their light.
    followSession(
        session, group, [&] { return std::pair(loops.loopMode(), loops.loopEnd().has_value()); },
        [=](std::pair<LoopMode, bool> loop) {
            const auto [mode, hasEnd] = loop;
            sentence->setLook(segmentLook(mode == LoopMode::Sentence));
            // Ab without an end lights A, and once there is an end B lights instead. In Sentence
            // mode both are dark.
            a->setLook(segmentLook(mode == LoopMode::Ab && !hasEnd));
            b->setLook(segmentLook(mode == LoopMode::Ab && hasEnd));
            clear->setEnabled(mode != LoopMode::None);
        });
    return group;
}

QWidget* rateStepper(PlayerSessionController& session)
{
    VolumeRate& control = session.volumeRate();
    auto* slower = stepButton(Icon::Remove, "减速 0.1x ( [ )", [&] { control.nudgeRate(-1); });
    auto* faster = stepButton(Icon::Add, "加速 0.1x ( ] )", [&] { control.nudgeRate(1); });
    auto* value = new EditableValue;
    value->setFixedSize(42, 26);
    value->setToolTip("调整播放速度");
    // Lets unfinished input through as well: "1.5", ".5", "12." and an empty text match, while
    // "1.25" and "100" do not.
    value->setInputFilter(QRegularExpression(R"(^\d{0,2}(\.\d{0,1})?$)"));
    QObject::connect(value, &EditableValue::committed, [&](const QString& text) {
        bool isNumber = false;
        // An empty text or a lone "." passes the filter but is no number, and then the rate stays
        // as it was.
        if (const double rate = text.toDouble(&isNumber); isNumber)
            control.setRate(rate);
    });
    auto* group = toolbarGroup({slower, value, faster});

    followSession(
        session, group, [&] { return control.rate(); },
        [=, &control](double rate) {
            const QString number = QString::number(rate, 'f', 1);
            // A rate of 1.5 is shown as "1.5x" but edited as "1.5", since the filter does not
            // accept the x.
            value->setValue(number + 'x', number);
            value->setTextStyle({.size = 12,
                                 .weight = 600,
                                 .color = rate == 1 ? VlTheme::kText : VlTheme::kPrimary});
            // Asked again after each change of rate, so a button goes dark once its limit is
            // reached.
            slower->setEnabled(control.canSlowDown());
            faster->setEnabled(control.canSpeedUp());
        });
    return group;
}

}  // namespace vl
