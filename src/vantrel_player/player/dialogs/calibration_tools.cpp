/*
 * Lets the learner nudge, type or reset the offset of one subtitle track. Each request goes
 * through apply(), which notes the wanted offset and starts a coroutine that asks the calibrator.
 * Requests can overlap, so an answer is used only if its offset is still the wanted one; then the
 * track's copy, the display and offsetApplied follow.
 */
#include "vantrel_player/player/dialogs/calibration_tools.h"

#include "vantrel_player/player/controls/bar_widgets.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr Duration kNudge = 100ms;

QWidget* scaleLabel(double scale)
{
    // A scale of exactly 1 gets no label. Others show three decimals, so 1.0427 reads "×1.043".
    if (scale == 1)
        return nullptr;
    return label("×" + QString::number(scale, 'f', 3), {.size = 11, .color = VlTheme::kAmber});
}

}  // namespace

QWidget* subtitleResetButton(Action onTap)
{
    Button* button = textButton("复原", std::move(onTap))->compact();
    button->setColor(VlTheme::kTextSecondary);
    button->setToolTip("把这条字幕的偏移和帧率补偿清零");
    button->setAccessibleName("复原这条字幕的校准");
    return button;
}

CalibrationTools::CalibrationTools(PlayerSessionController& session, SubtitleTrack track,
                                   Action onReset)
    : session_(session),
      track_(std::move(track)),
      wanted_(track_.offset),
      value_(new EditableValue({.size = 12, .color = VlTheme::kTextSecondary})),
      reset_(subtitleResetButton(std::move(onReset)))
{
    value_->setFixedSize(54, 26);
    value_->setToolTip("点击直接输入偏移（秒）");
    value_->setAttribute(Qt::WA_NoMousePropagation);  // or the row around it would be chosen
    // Takes up to three digits before the separator and two after it. Half-typed input such as "-"
    // passes as well, which is why commit() must still check for a number.
    value_->setInputFilter(QRegularExpression(R"(^[+-]?\d{0,3}([.,]\d{0,2})?$)"));
    connect(value_, &EditableValue::committed, this, &CalibrationTools::commit);

    // Steps start from wanted_ and not from the track's offset, so two quick taps from 0 ask for
    // 100 ms and then 200 ms.
    const auto nudgeBy = [this](Duration step) { return [this, step] { apply(wanted_ + step); }; };
    QWidget* nudge =
        toolbarGroup({stepButton(Icon::Remove, "这条字幕提前 100ms", nudgeBy(-kNudge)), value_,
                      stepButton(Icon::Add, "这条字幕延后 100ms", nudgeBy(kNudge))});
    setLayout(
        padded({0, 4, 0, 0}, row(8, {nudge, scaleLabel(track_.scaleFactor), reset_, stretch})));
    showOffset();
}

void CalibrationTools::commit(QString text)
{
    bool isNumber = false;
    const double seconds = text.replace(',', '.').toDouble(&isNumber);
    // Rounds to hundredths of a second, the precision on display: "0,35" becomes 35 and then 350
    // ms.
    if (isNumber)
        apply(std::llround(seconds * 100) * 10ms);
    else
        session_.showError("偏移请填秒数，例如 0.35 或 -1.2");
}

void CalibrationTools::apply(Duration offset)
{
    wanted_ = offset;
    scope_.spawn(applyOffset(offset));
}

Task<> CalibrationTools::applyOffset(Duration offset)
{
    const auto applied = co_await session_.calibrator().setSubtitleOffsetFor(track_.id, offset);
    if (offset != wanted_)
        co_return;  // a later request is under way, and it shows its own answer
    if (!applied) {
        // After a failure the next nudge must start from the last offset that was really applied.
        wanted_ = track_.offset;
        co_return;
    }
    track_.offset = wanted_ = *applied;
    showOffset();
    emit offsetApplied(*applied);
}

void CalibrationTools::showOffset()
{
    value_->setValue(description(track_.offset), QString::number(toSeconds(track_.offset), 'f', 2));
    // A scale other than 1 keeps the reset in view even at offset 0, since it is part of the
    // calibration too.
    reset_->setVisible(track_.offset != 0s || track_.scaleFactor != 1);
}

}  // namespace vl
