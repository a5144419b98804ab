/*
 * Lays out differently marked pieces as one running text and paints it with a fixed line height.
 * The pieces are joined into a single string with a format range for each, so wrapping ignores the
 * borders between them. heightForWidth() and paintEvent() both go through layOut(), which keeps
 * the reserved height and the painted lines in agreement.
 */
#include "vantrel_player/player/study/shadowing/marked_sentence.h"

#include "vl_design/painting.h"

#include <QTextLayout>

namespace vl {
namespace {

QTextCharFormat formatOf(const MarkedSentence::Piece& piece)
{
    using enum MarkedSentence::Stroke;
    QTextCharFormat format;
    format.setForeground(piece.color);
    format.setUnderlineColor(piece.color);
    switch (piece.stroke) {
    case Plain:
        break;
    case Right:
        format.setFontWeight(QFont::Medium);
        break;
    case Underlined:
        format.setFontUnderline(true);
        break;
    case Wavy:
        format.setFontWeight(QFont::DemiBold);
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    case Struck:
        format.setFontStrikeOut(true);
        format.setBackground(withOpacity(piece.color, 0.12));
        break;
    case Italic:
        format.setFontItalic(true);
        break;
    }
    return format;
}

}  // namespace

MarkedSentence::MarkedSentence(TextStyle style, std::vector<Piece> pieces)
    : style_(style), pieces_(std::move(pieces))
{
    // Without this flag a layout would not ask for heightForWidth().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MarkedSentence::setPieces(std::vector<Piece> pieces)
{
    // Equal pieces cost neither a new layout nor a repaint.
    if (pieces == pieces_)
        return;
    pieces_ = std::move(pieces);
    // New text may wrap to another number of lines, so the height is announced as well as the
    // repaint.
    updateGeometry();
    update();
}

int MarkedSentence::heightForWidth(int width) const
{
    QTextLayout layout;
    layOut(layout, width);
    return layout.lineCount() * style_.linePixels();
}

void MarkedSentence::paintEvent(QPaintEvent*)
{
    QTextLayout layout;
    layOut(layout, width());
    QPainter painter(this);
    layout.draw(&painter, {});
}

void MarkedSentence::layOut(QTextLayout& layout, int width) const
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const Piece& piece : pieces_) {
        // The blank after a word is not marked.
        formats.append(
            {int(text.size()), int(piece.text.size() - piece.text.endsWith(' ')), formatOf(piece)});
        // Appended after the range is taken, so text.size() was the start of this piece. "I " and
        // "am" give the ranges 0 with length 1 and 2 with length 2.
        text += piece.text;
    }
    // QTextLayout breaks lines at the separator, not at a newline. One character replaces one, so
    // the ranges above still fit.
    layout.setText(text.replace('\n', QChar::LineSeparator));
    layout.setFont(style_.font(text));
    layout.setFormats(formats);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Lines sit on an even grid whatever their own font height: with 24 pixels a line, the
        // second has its middle at 1.5 * 24 = 36.
        const double middle = (line.lineNumber() + 0.5) * style_.linePixels();
        // setPosition() takes the top of the line, so the ascent is subtracted from the baseline.
        line.setPosition({0, baselineFor(middle, style_) - line.ascent()});
    }
    layout.endLayout();
}

}  // namespace vl
