/*
 * Edits the board's fill through two pills, a colour wheel and two sliders. Every control ends in
 * a setter that copies the board's current settings, changes its own part and hands the whole back
 * through updateMaskBoard. The pills and the opacity row read the board again on each changed
 * signal. The wheel and the brightness row show hsv_ instead, which is taken from the board's
 * colour once, at construction.
 */
#include "vantrel_player/player/mask/mask_settings_panel.h"

#include "vantrel_player/session/mask/mask_board_state.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

const TextStyle kName{.size = 11, .color = VlTheme::kTextSecondary};

ButtonLook pillLook(bool selected)
{
    const QColor color = selected ? VlTheme::kPrimary : VlTheme::kTextSecondary;
    return {.text = {.size = 11, .color = color},
            .box = {selected ? withOpacity(color, 0.16) : VlTheme::kTransparent,
                    selected ? color : VlTheme::kHairline, VlTheme::kRadiusPill},
            .hoverColor = withOpacity(color, 0.2),
            .height = 22,
            .padding = 6,
            .iconSize = 12};
}

}  // namespace

// hsv_ is kept beside the board's colour because RGB cannot hold a hue at zero brightness. Sliding
// the brightness down to 0 and up again therefore brings back the same hue.
MaskSettingsPanel::MaskSettingsPanel(MaskBoardState& board)
    : board_(board), hsv_(Hsv::of(board.settings().color))
{
    setObjectName("mask-board-controls");
    // Mouse events that the panel leaves unhandled stop here and do not reach the widget beneath
    // it.
    setAttribute(Qt::WA_NoMousePropagation);

    auto* brightness = new Slider;
    auto* opacity = new Slider;
    brightness->setObjectName("mask-board-brightness");
    opacity->setObjectName("mask-board-opacity");
    // The wheel gives only hue and saturation, so the value comes from hsv_; the brightness slider
    // below does the reverse.
    connect(wheel_, &ColorWheel::picked, this,
            [this](double hue, double saturation) { setColor({hue, saturation, hsv_.value}); });
    connect(brightness, &Slider::moved, this,
            [this](double value) { setColor({hsv_.hue, hsv_.saturation, value}); });
    connect(opacity, &Slider::moved, this, &MaskSettingsPanel::setOpacity);
    wheel_->setColor(hsv_);

    auto* rows =
        column(0, {
                      row(4, {label("填充", kName), stretch, modePill(false), modePill(true)}),
                      expanded(centered(wheel_)),
                      sliderRow("亮度", brightness, [this] { return hsv_.value; }),
                      sliderRow("不透明度", opacity, [&] { return board.settings().opacity; }),
                  });
    setLayout(
        column(0, {new VlPanel(rows, {.color = VlTheme::kRaised, .padding = {10, 10, 10, 6}})}));
}

QWidget* MaskSettingsPanel::modePill(bool frosted)
{
    auto* pill = new Button(frosted ? "毛玻璃" : "纯色", frosted ? Icon::BlurOn : Icon::Circle,
                            pillLook(false), [this, frosted] { setFrosted(frosted); });
    pill->setObjectName(frosted ? "mask-board-fill-frosted" : "mask-board-fill-solid");
    // The unselected look given above is only a start: follow sets the right one at once and again
    // after each change.
    follow([=, this] { pill->setLook(pillLook(board_.settings().frosted == frosted)); });
    return pill;
}

QWidget* MaskSettingsPanel::sliderRow(const QString& name, Slider* slider,
                                      std::function<double()> value)
{
    auto* title = label(name, kName);
    auto* readout = label({}, {.size = kName.size})->align(Qt::AlignRight);
    // Both fixed widths are measured on fixed sample texts, so the sliders line up and do not
    // shift when a readout goes from 9% to 10%.
    title->setFixedWidth(kName.widthOf("不透明度"));
    readout->setFixedWidth(kName.widthOf("100%"));
    follow([=] {
        slider->setValue(value());
        // Rounded to the nearest whole percent: 0.375 gives 37.5 and shows as 38%.
        readout->setText(QString("%1%").arg(std::lround(100 * value())));
    });
    QWidget* line = widgetOf(row(2, {title, expanded(slider), readout}));
    line->setFixedHeight(26);
    return line;
}

// An opacity that is one fill's usual becomes the other's; one that the learner chose stays.
void MaskSettingsPanel::setFrosted(bool frosted)
{
    MaskBoardSettings settings = board_.settings();
    // Stores the new fill and compares the old one in one step; a tap on the selected pill changes
    // nothing.
    if (std::exchange(settings.frosted, frosted) == frosted)
        return;
    // Both ends are tested whichever way the switch goes: 1 turns into kFrostedOpacity when
    // frosted is chosen, 0.2 turns into 1 when solid is chosen, and 0.6 stays 0.6.
    if (settings.opacity >= 0.99 || settings.opacity <= 0.21)
        settings.opacity = frosted ? MaskBoardSettings::kFrostedOpacity : 1;
    board_.updateMaskBoard(settings);
}

void MaskSettingsPanel::setColor(const Hsv& color)
{
    // Set before the board is updated, because the brightness row reads hsv_.value when changed
    // arrives.
    hsv_ = color;
    wheel_->setColor(color);
    MaskBoardSettings settings = board_.settings();
    settings.color = color.toRgb();
    board_.updateMaskBoard(settings);
}

void MaskSettingsPanel::setOpacity(double opacity)
{
    MaskBoardSettings settings = board_.settings();
    settings.opacity = opacity;
    board_.updateMaskBoard(settings);
}

void MaskSettingsPanel::follow(const std::function<void()>& show)
{
    show();
    // With the panel as context, the connection ends when the panel is destroyed.
    connect(&board_, &MaskBoardState::changed, this, show);
}

}  // namespace vl
