/*
 * Measures, wraps and paints plain text, and draws icons and tags. A Label keeps its natural width
 * and its latest wrapping, filled on demand by the size queries and by painting; changes of text
 * or style go through remeasure, which drops both and tells the parent layout. A Tag has no such
 * caches: it fixes its size whenever its text is set.
 */
#include "vl_design/labels.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace vl {
namespace {

constexpr double kTagTint = 0.14;

// The last of `maxLines` lines holds all the rest, to be cut when it is painted.
QStringList wrap(QString text, const QFont& font, int width, int maxLines)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A line separator breaks lines inside a single QTextLayout. It is one character, like the
    // line feed it replaces, so positions in the layout also hold for `text`.
    QTextLayout layout(QString(text).replace('\n', QChar::LineSeparator), font);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A maxLines of 0 never matches, so the loop runs until the text ends.
        const bool last = lines.size() + 1 == maxLines;
        lines.append(text.mid(line.textStart(), last ? -1 : line.textLength()));
        // A line includes the space or line feed it broke at, which is dropped here. A blank line
        // becomes empty but still counts as a line.
        while (!lines.back().isEmpty() && lines.back().back().isSpace())
            lines.back().chop(1);
        if (last)
            break;
    }
    layout.endLayout();
    return lines;
}

}  // namespace

Label::Label(QString text, TextStyle style, int maxLines)
    : text_(std::move(text)), style_(style), maxLines_(maxLines)
{
    // A single line has a fixed height. Other labels make the layout ask heightForWidth.
    const bool wraps = maxLines != 1;
    QSizePolicy policy(QSizePolicy::Preferred, wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    setAccessibleName(text_);
}

void Label::setText(const QString& text)
{
    if (text == text_)
        return;
    // The accessible name follows the text only while the two are equal, so a name set by a caller
    // stays. The test has to come before text_ changes.
    if (accessibleName() == text_)
        setAccessibleName(text);
    text_ = text;
    remeasure();
}

void Label::setTextStyle(const TextStyle& style)
{
    style_ = style;
    remeasure();
}

void Label::setColor(const QColor& color)
{
    // Colour affects neither width nor wrapping, so a repaint is enough and the caches stay.
    style_.color = color;
    update();
}

Label* Label::align(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
    return this;
}

QSize Label::sizeHint() const
{
    const QStringList lines = maxLines_ == 1 ? QStringList(text_) : text_.split('\n');
    if (naturalWidth_ < 0) {
        // Every line is set in the font of the whole text, as it is wrapped and painted.
        const QFontMetricsF metrics(style_.font(text_));
        for (const QString& line : lines)
            naturalWidth_ =
                std::max(naturalWidth_, int(std::ceil(metrics.horizontalAdvance(line))));
    }
    // With a line limit the hint is one line high, and the real height comes from heightForWidth.
    // At 20 per line, a text of three lines hints 60 without a limit and 20 with a limit of 2.
    const int count = maxLines_ == kAnyLines ? int(lines.size()) : 1;
    return {naturalWidth_, count * style_.linePixels()};
}

QSize Label::minimumSizeHint() const
{
    // May shrink to twice the text size, 28 at size 14, or to the text's own width if that is
    // smaller.
    return {std::min(sizeHint().width(), qRound(2 * style_.size)), style_.linePixels()};
}

int Label::heightForWidth(int width) const
{
    return std::max(1, int(linesFor(width).size())) * style_.linePixels();
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QStringList& lines = linesFor(width());
    // Spare height is split above and below: two lines of 20 in a height of 60 start at 10.
    // heightForWidth asks for the same width again, so the wrapping that `lines` refers to is not
    // replaced.
    QRect area(0, std::max(0, height() - heightForWidth(width())) / 2, width(),
               style_.linePixels());
    const QFont font = style_.font(text_);
    for (const QString& line : lines) {
        paintText(painter, area, line, style_, font, alignment_);
        area.translate(0, area.height());
    }
}

const QStringList& Label::linesFor(int width) const
{
    // Stores the new width and compares the old one in a single step. Only the latest width is
    // remembered, and the returned reference shows new content once another width is asked for.
    if (std::exchange(wrappedWidth_, width) == width)
        return wrapped_;
    // A layout can want a little more than the measured width, and would wrap a text that fits.
    const bool oneLine = maxLines_ == 1 || (!text_.contains('\n') && width >= sizeHint().width());
    wrapped_ = oneLine ? QStringList(text_) : wrap(text_, style_.font(text_), width, maxLines_);
    return wrapped_;
}

void Label::remeasure()
{
    naturalWidth_ = -1;
    // No real width is -1, so the next linesFor wraps again.
    wrappedWidth_ = -1;
    updateGeometry();
    update();
}

Label* label(const QString& text, const TextStyle& style)
{
    return new Label(text, style);
}

Label* paragraph(const QString& text, const TextStyle& style, int maxLines)
{
    return new Label(text, style, maxLines);
}

QLabel* selectableText(const QString& text, const TextStyle& style)
{
    auto* view = new QLabel;
    // Keeps QLabel from detecting rich text, so markup appears as typed.
    view->setTextFormat(Qt::PlainText);
    view->setText(text);
    view->setWordWrap(true);
    view->setFont(style.font(text));
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setCursor(Qt::IBeamCursor);
    QPalette palette = view->palette();
    palette.setColor(QPalette::WindowText, style.color);
    view->setPalette(palette);
    return view;
}

IconView::IconView(Icon icon, int size, const QColor& color) : icon_(icon), color_(color)
{
    setFixedSize(size, size);
}

void IconView::setIcon(Icon icon, const QColor& color)
{
    icon_ = icon;
    color_ = color;
    update();
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintIcon(painter, icon_, rect(), height(), color_);
}

Tag::Tag(const QString& text, const QColor& color, Icon icon)
    : Tag(text, {.text = {.size = 11, .lineHeight = 1.3}, .box = {.radius = VlTheme::kRadiusPill}},
          icon)
{
    // Fills in the text colour and the tint, which the look passed above leaves at their defaults.
    setColor(color);
}

Tag::Tag(const QString& text, Look look, Icon icon) : look_(look), icon_(icon)
{
    setText(text);
}

void Tag::setText(const QString& text)
{
    // As in Label, a name set by a caller stays. During construction both are still unset, so the
    // first text also becomes the name.
    if (accessibleName() == text_)
        setAccessibleName(text);
    text_ = text;
    // Text 40 wide on a line of 14, with an icon room of 15 and padding of 8 and 3, makes a tag of
    // 71 by 20.
    setFixedSize(QSize(iconRoom() + look_.text.widthOf(text), look_.text.linePixels())
                 + 2 * look_.padding);
    update();
}

void Tag::setColor(const QColor& color)
{
    look_.text.color = color;
    look_.box.color = withOpacity(color, kTagTint);
    update();
}

void Tag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBox(painter, rect(), look_.box);
    const int left = look_.padding.width();
    const double iconSize = look_.text.size + 1;
    paintIcon(painter, icon_, QRectF(left, 0, iconSize, height()), iconSize, look_.text.color);
    paintText(painter, rect().adjusted(left + iconRoom(), 0, 0, 0), text_, look_.text);
}

int Tag::iconRoom() const
{
    // At text size 11 the room is 15 and the icon is painted 12 wide, which leaves 3 before the
    // text.
    return icon_ == Icon::None ? 0 : qRound(look_.text.size) + 4;
}

VlKeyHint::VlKeyHint(const QString& label)
    : Tag(label, {.text = {.size = 10, .color = VlTheme::kTextSecondary},
                  .box = {VlTheme::kRaised, VlTheme::kHairline, 4},
                  .padding = {6, 2}})
{}

}  // namespace vl
