/*
 * Lays styled spans out as one wrapping paragraph and paints it. The constructor runs a layout
 * just to learn the height and drops it; painting builds the same layout again from the stored
 * spans, width and alignment, so the height and the picture agree. Inside the layout lengths are
 * tenths of a point, and they return to points on the way out.
 */
#include "vl_vocab/print/page_text.h"

#include <QPainter>
#include <QTextLayout>

namespace vl {
namespace {

// Fonts come in whole pixels, so text is laid out in tenths of a point.
constexpr double kUnitsPerPoint = 10;

QFont fontOf(const PageTextStyle& style)
{
    QFont font(QStringList{"NotoSansSC", "Noto Sans CJK SC", "Segoe UI", "Arial", "Helvetica",
                           "Microsoft YaHei UI", "Microsoft YaHei", "PingFang SC"});
    font.setPixelSize(qRound(style.size * kUnitsPerPoint));
    font.setBold(style.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

QString printable(QString text)
{
    // Tab and newline are spared, a carriage return is not: "a\r\nb" becomes a, one line
    // separator, b.
    static const QRegularExpression kControls(R"([\x00-\x08\x0B-\x1F\x7F])");
    return text.remove(kControls).replace('\n', QChar::LineSeparator);
}

}  // namespace

PageText::PageText(std::vector<Span> spans, double width, Qt::Alignment alignment)
    : spans_(std::move(spans)), width_(width), alignment_(alignment)
{
    QTextLayout layout;
    height_ = layOut(layout);
}

void PageText::paint(QPainter& painter, QPointF topLeft) const
{
    QTextLayout layout;
    layOut(layout);
    painter.save();
    painter.translate(topLeft);
    painter.scale(1 / kUnitsPerPoint, 1 / kUnitsPerPoint);
    layout.draw(&painter, {});
    painter.restore();
}

double PageText::layOut(QTextLayout& layout) const
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const Span& span : spans_) {
        const QString shown = printable(span.text);
        QTextCharFormat format;
        format.setFont(fontOf(span.style));
        format.setForeground(QColor(span.style.color));
        // The range starts at the length of the cleaned text so far; counting the raw spans would
        // shift the formats after a removed character.
        formats.append({int(text.size()), int(shown.size()), format});
        text += shown;
    }
    QTextOption option(alignment_);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    // There must be at least one span, even if its text is empty.
    const PageTextStyle& style = spans_.front().style;
    layout.setText(text);
    layout.setFont(fontOf(style));
    layout.setFormats(formats);
    layout.setTextOption(option);

    const double pitch = style.size * style.lineHeight * kUnitsPerPoint;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width_ * kUnitsPerPoint);
        line.setPosition({0, line.lineNumber() * pitch + (pitch - line.height()) / 2});
    }
    layout.endLayout();
    return layout.lineCount() * pitch / kUnitsPerPoint;
}

}  // namespace vl
