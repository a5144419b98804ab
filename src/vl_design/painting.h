#pragma once

#include "vl_design/theme.h"

#include <QPainter>

// The strokes that custom-painted widgets share.
namespace vl {

// A rounded rectangle with a border of 1 inside its edge.
struct Box {
    QColor color = VlTheme::kTransparent;
    QColor borderColor = VlTheme::kTransparent;
    double radius = 0;
};

void paintBox(QPainter& painter, const QRectF& area, const Box& box);

// A soft shadow that reaches `blur` beyond the round `disc`.
void paintGlow(QPainter& painter, const QRectF& disc, const QColor& color, double blur);

// One line, centred vertically and cut with an ellipsis where it is too long, in the style's font
// for it or in `font`, that of the text it is a line of.
void paintText(QPainter& painter, const QRectF& area, const QString& text, const TextStyle& style,
               Qt::Alignment alignment = Qt::AlignLeft);
void paintText(QPainter& painter, const QRectF& area, const QString& text, const TextStyle& style,
               const QFont& font, Qt::Alignment alignment);

// The baseline of a line whose middle is at `middle`.
double baselineFor(double middle, const TextStyle& style);

// The present frame of a turning arc that fills `square`.
void paintSpinner(QPainter& painter, const QRectF& square, const QColor& color);

}  // namespace vl
