/*
 * Draws one row of a chooser: a radio mark, the texts, an optional line of tools, the state of an
 * alignment, and the buttons for which a callback was given. The row is laid out once from its
 * Content and has no means of updating itself. The colours and icons for the alignment tones are
 * defined here as well, for other views to share.
 */
#include "vantrel_player/player/dialogs/choice_option.h"

#include "vl_design/kit.h"

namespace vl {
namespace {

QWidget* outcomeLine(const ChoiceOption::Content& content)
{
    // A running alignment comes before the outcome of an earlier one, which would be out of date.
    if (content.aligning)
        return label(kAligningText, {.size = 11, .color = VlTheme::kTextSecondary});
    if (content.outcome)
        return paragraph(content.outcome->message,
                         {.size = 11, .color = colorOf(content.outcome->tone)}, 2);
    return nullptr;
}

// As wide while it runs as before, so that the row does not shift.
QWidget* alignButton(const ChoiceOption::Content& content)
{
    // The spinner takes the place of the button, so that a second alignment cannot be started from
    // this row meanwhile.
    QWidget* button = content.aligning ? widgetOf(centered(new Spinner(14)))
                                       : textButton("自动对齐", content.onAlign)->compact();
    button->setMinimumSize(68, 22);
    button->setToolTip("把这条字幕切为当前字幕并自动校准时间轴");
    return button;
}

QLayout* optionRow(const ChoiceOption::Content& content)
{
    auto* radio = content.selected
                      ? new IconView(Icon::RadioButtonChecked, 18, VlTheme::kPrimary)
                      : new IconView(Icon::RadioButtonUnchecked, 18, VlTheme::kTextMuted);
    // Null entries stand for parts that this row does without.
    auto* texts = column(
        2, {
               row(6, {label(content.label),
                       content.edited ? new Tag("已修改", VlTheme::kAmber) : nullptr, stretch}),
               content.detail.isEmpty() ? nullptr : label(content.detail, VlTheme::caption()),
               content.tools,
               outcomeLine(content),
           });
    return padded(12, 9,
                  row(10, {
                              radio,
                              expanded(texts),
                              content.onAlign ? alignButton(content) : nullptr,
                              content.onDelete ? iconButton(Icon::DeleteOutline, "删除这条字幕轨",
                                                            content.onDelete, 16, 28)
                                               : nullptr,
                          }));
}

}  // namespace

QColor colorOf(AlignTone tone)
{
    // Quiet is handled first, and what is not Ok then counts as an error. A tone added to the enum
    // would therefore look like an error here and in iconOf() until it gets its own case.
    if (tone == AlignTone::Quiet)
        return VlTheme::kTextMuted;
    return tone == AlignTone::Ok ? VlTheme::kGreen : VlTheme::kError;
}

Icon iconOf(AlignTone tone)
{
    if (tone == AlignTone::Quiet)
        return Icon::InfoOutline;
    return tone == AlignTone::Ok ? Icon::CheckCircleOutline : Icon::ErrorOutline;
}

ChoiceOption::ChoiceOption(const Content& content) : Clickable(optionRow(content), content.onTap)
{
    const Box box = content.selected
                        ? Box{withOpacity(VlTheme::kPrimary, 0.10),
                              withOpacity(VlTheme::kPrimary, 0.55), VlTheme::kRadiusSmall}
                        : Box{VlTheme::kBackground, VlTheme::kHairline, VlTheme::kRadiusSmall};
    const QColor hovered =
        content.selected ? withOpacity(VlTheme::kPrimary, 0.16) : VlTheme::kSurface;
    // Without a tap handler the hover colour equals the resting one, so the row does not look as
    // if it could be chosen.
    setBackground(box, content.onTap ? hovered : box.color);
}

}  // namespace vl
