#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;
class QTextLayout;

namespace vl {

struct PageTextStyle {
    double size;        // in points
    double lineHeight;  // as a multiple of the size
    QRgb color;
    bool bold = false;
};

// A wrapping text on a printed page, measured in points. It keeps no glyphs, so a whole book of
// them is small. The first span's style sets the height of the lines.
class PageText {
public:
    struct Span {
        QString text;
        PageTextStyle style;
    };

    PageText(std::vector<Span> spans, double width, Qt::Alignment alignment = Qt::AlignLeft);

    const std::vector<Span>& spans() const { return spans_; }
    double height() const { return height_; }
    void paint(QPainter& painter, QPointF topLeft) const;

private:
    // Answers the height.
    double layOut(QTextLayout& layout) const;

    std::vector<Span> spans_;
    double width_;
    Qt::Alignment alignment_;
    double height_;
};

}  // namespace vl
