/*
 * Lays out a text in at most four lines, then maps between offsets and points and paints the text
 * and its shadow. Rows lie on a fixed grid: row n spans n to n + 1 times the style's line height,
 * whatever the font's own metrics are. The boxes, the hit tests and the baselines all depend on
 * that grid. The layout is complete after construction, which is why the shadow image can be
 * rendered once and kept.
 */
#include "vl_subtitle_ui/subtitle_paragraph.h"

#include <QPainter>

#include <cmath>

namespace vl {
namespace {

constexpr int kMaxLines = 4;
constexpr QMarginsF kTouchMargins(1, 1, 1, 1);

}  // namespace

// QTextLayout breaks lines at a line separator, not at a newline. The swap is one character for
// one, so offsets into the original text still hold.
SubtitleParagraph::SubtitleParagraph(QString text, const TextStyle& style,
                                     const QList<QTextLayout::FormatRange>& colours,
                                     Qt::Alignment alignment, int width)
    : style_(style),
      width_(width),
      layout_(text.replace(u'\n', QChar::LineSeparator), style.font(text))
{
    QTextOption option(alignment);
    // A word wider than the line is broken inside rather than left to overflow.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    layout_.setFormats(colours);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    for (int row = 0; row < kMaxLines; ++row) {
        QTextLine line = layout_.createLine();
        // The text has run out. Text after the fourth line gets no line, and therefore no boxes.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Placing each row by its baseline keeps the spacing even when a fallback font has a
        // different ascent.
        const double baseline = std::round((row + kBaselineShare) * style.linePixels());
        line.setPosition({0, baseline - line.ascent()});
    }
    layout_.endLayout();
}

QList<QRectF> SubtitleParagraph::boxesOf(TextRange range) const
{
    QList<QRectF> boxes;
    for (int row = 0; row < layout_.lineCount(); ++row) {
        const QTextLine line = layout_.lineAt(row);
        const int start = std::max(range.start, line.textStart());
        const int end = std::min(range.end, line.textStart() + line.textLength());
        if (start >= end)
            continue;
        // In right-to-left text the start lies to the right of the end.
        const auto [left, right] = std::minmax({line.cursorToX(start), line.cursorToX(end)});
        boxes.append(QRectF(left, row * style_.linePixels(), right - left, style_.linePixels()));
    }
    return boxes;
}

bool SubtitleParagraph::touches(TextRange range, QPointF point) const
{
    return std::ranges::any_of(
        boxesOf(range), [&](const QRectF& box) { return (box + kTouchMargins).contains(point); });
}

int SubtitleParagraph::offsetAt(QPointF point) const
{
    const int row = static_cast<int>(point.y()) / style_.linePixels();
    // Points above or below the text count for the first or last line: at 30 pixels a line, y = 70
    // is row 2, or row 1 if there are only two.
    return layout_.lineAt(std::clamp(row, 0, layout_.lineCount() - 1)).xToCursor(point.x());
}

void SubtitleParagraph::paintShadow(QPainter& painter)
{
    if (!style_.shadow)
        return;
    if (shadow_.isNull())
        shadow_ = renderShadow(*style_.shadow);
    // Must equal the spread in renderShadow, which pads the image on every side. A blur of 2.5
    // moves it back by 3.
    const double spread = std::ceil(style_.shadow->blur);
    painter.drawImage(style_.shadow->offset - QPointF(spread, spread), shadow_);
}

void SubtitleParagraph::paintText(QPainter& painter) const
{
    painter.setPen(style_.color);
    layout_.draw(&painter, {});
}

QImage SubtitleParagraph::renderShadow(const TextShadow& shadow) const
{
    const int spread = static_cast<int>(std::ceil(shadow.blur));
    const QSize size(width_ + 2 * spread, height() + 2 * spread);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layout_.draw(&painter, QPointF(spread, spread));
    // Keeps the alpha of the drawn glyphs and replaces their colours, so coloured words cast the
    // same shadow.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), shadow.color);
    painter.end();

    // Shrinking and stretching again is blur enough for a shadow.
    const QSize small = (size / std::max(shadow.blur / 2, 1.0)).expandedTo({1, 1});
    // A blur of 6 shrinks 300 by 60 to 100 by 20 and back. A blur of 2 or less divides by 1 and
    // leaves the image sharp.
    return image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace vl
