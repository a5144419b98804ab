/*
 * Supplies the buttons, fields, row painting, layout and scrolling that the transcript's modes
 * share, so that they look and move alike. The functions keep no state: callers pass in the
 * widgets and the current flags. Both scrolling functions use one alignment, so a row ends up at
 * the same height whether the list jumped or glided.
 */
#include "vantrel_player/player/transcript/transcript_widgets.h"

#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr double kRowAlignment = 0.12;
constexpr int kNearRows = 8;

QWidget* vocabularyEntryButton(const Action& onTap)
{
    Button* button = textButton("生词本", onTap, Icon::MenuBook)->compact();
    button->setToolTip(button->text());
    return button;
}

}  // namespace

Button* editBarButton(Icon icon, const QString& tooltip, Action onTap, int size)
{
    return iconButton(icon, tooltip, std::move(onTap), 15, size);
}

void showToggled(Button* button, bool open, const QString& tooltip)
{
    button->setColor(open ? VlTheme::kPrimary : VlTheme::kTextSecondary);
    button->setToolTip(tooltip);
}

Button* rowPlayButton(Action onTap)
{
    Button* button = iconButton(Icon::PlayArrow, "从这里播放", std::move(onTap), 14, 20);
    button->setFixedWidth(24);
    return button;
}

void showPlaying(Button* playButton, bool active)
{
    playButton->setIcon(active ? Icon::VolumeUp : Icon::PlayArrow);
    playButton->setColor(active ? VlTheme::kPrimary : VlTheme::kTextMuted);
}

TextField* barField(const QString& hint, Icon icon)
{
    auto* field = new TextField(hint, icon);
    field->setFixedHeight(30);
    field->setPadding(8);
    field->setTextStyle({.size = 12});
    field->setBox({VlTheme::kRaised, VlTheme::kHairline, VlTheme::kRadiusSmall});
    return field;
}

void hideWithFocus(QWidget* widget)
{
    // Focus goes first, because Qt passes the focus of a widget being hidden on to the next one in
    // the tab order. isAncestorOf covers the children only, not `widget` itself, and is false when
    // nothing has the focus.
    if (QWidget* focused = widget->window()->focusWidget(); widget->isAncestorOf(focused))
        focused->clearFocus();
    widget->hide();
}

RowDecoration RowDecoration::emphasised()
{
    return {.fill = withOpacity(VlTheme::kPrimary, 0.10), .edge = VlTheme::kPrimary};
}

void RowDecoration::paint(QPainter& painter, const QRectF& area) const
{
    // A transparent fill means no decoration at all: the edge and the progress are skipped too.
    if (fill.alpha() == 0)
        return;
    constexpr double kRadius = VlTheme::kRadiusSmall;
    // On a joined side the box is stretched by one radius beyond the row. The clip below cuts that
    // part off along with its rounded corners, which leaves a straight border to the neighbouring
    // row.
    const QRectF shape = area.adjusted(0, joinsAbove ? -kRadius : 0, 0, joinsBelow ? kRadius : 0);
    const auto paintPart = [&](double width, double height, const QColor& color) {
        // Each part draws the same rounded shape through a different clip, so the narrow edge
        // follows the corners of the fill.
        painter.setClipRect(QRectF(area.left(), area.top(), width, height));
        paintBox(painter, shape, {.color = color, .radius = kRadius});
    };
    paintPart(area.width(), area.height(), fill);
    if (progress)
        paintPart(kEdgeWidth, area.height(), withOpacity(edge, 0.22));
    // The strong edge covers the part already played, over the faint one. In a row 40 high, a
    // progress of 0.25 colours the top 10; without a progress the whole edge is strong.
    paintPart(kEdgeWidth, area.height() * progress.value_or(1), edge);
}

QLayout* transcriptLayout(const Action& onOpenVocabulary, const LayoutItems& tools,
                          const LayoutItems& bars, VirtualList* rows)
{
    QLayout* trailing = flow(4, 4, tools, Qt::AlignRight);
    QBoxLayout* header = column(
        8, {onOpenVocabulary ? new VlSectionLabel(vocabularyEntryButton(onOpenVocabulary), trailing)
                             : new VlSectionLabel("字幕全文", trailing)});
    for (const LayoutItem& bar : bars)
        append(header, bar);
    rows->setPadding({12, 0, 12, 24});
    rows->setMinimumHeight(28);
    return column(0, {new ScrollArea(padded({16, 10, 12, 8}, header), ScrollArea::Height::Content),
                      expanded(rows)});
}

void jumpToRow(VirtualList& rows, int index)
{
    rows.jumpTo(index, kRowAlignment);
}

void glideToRow(VirtualList& rows, int index)
{
    // Rows at most kNearRows outside the visible range are glided to. With rows 20 to 30 in sight,
    // 12 to 38 glide and 39 jumps. A list without a visible range jumps as well.
    const auto visible = rows.visibleRange();
    if (visible && index >= visible->first - kNearRows && index <= visible->last + kNearRows)
        rows.animateTo(index, kRowAlignment);
    else
        jumpToRow(rows, index);
}

}  // namespace vl
