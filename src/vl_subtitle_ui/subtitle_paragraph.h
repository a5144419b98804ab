#pragma once

#include "vl_design/theme.h"

#include <QImage>
#include <QTextLayout>

namespace vl {

// UTF-16 offsets into a text; `end` is exclusive.
struct TextRange {
    int start = 0;
    int end = 0;

    bool operator==(const TextRange&) const = default;
};

// A cue's text, wrapped into at most four lines of equal height, and the geometry of its parts.
// The top left corner is the origin.
class SubtitleParagraph {
public:
    // Where the baseline lies in the box of a line, as a share of its height.
    static constexpr double kBaselineShare = 0.8;

    // Where `colours` overlap, the later one wins.
    SubtitleParagraph(QString text, const TextStyle& style,
                      const QList<QTextLayout::FormatRange>& colours, Qt::Alignment alignment,
                      int width);

    int width() const { return width_; }
    int height() const { return layout_.lineCount() * style_.linePixels(); }

    // One box for each line that `range` touches.
    QList<QRectF> boxesOf(TextRange range) const;

    // Whether `point` is on the text of `range` or within a pixel of it.
    bool touches(TextRange range, QPointF point) const;

    // The gap between two characters that is nearest to `point`.
    int offsetAt(QPointF point) const;

    void paintShadow(QPainter& painter);
    void paintText(QPainter& painter) const;

private:
    QImage renderShadow(const TextShadow& shadow) const;

    TextStyle style_;
    int width_;
    QTextLayout layout_;
    QImage shadow_;  // made when it is first painted
};

}  // namespace vl
