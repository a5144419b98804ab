#pragma once

#include <QList>
#include <QPainter>
#include <QRectF>

namespace vl {

// Draws the soft shape behind a hovered word. It follows the word's letters, not its line.
class WordHoverPainter {
public:
    explicit WordHoverPainter(double fontSize) : fontSize_(fontSize) {}

    // The part of `box`, a piece of a text line, that the letters of `word` cover.
    QRectF inkRect(const QString& word, const QRectF& box) const;

    void paint(QPainter& painter, const QString& word, const QList<QRectF>& boxes) const;

private:
    double fontSize_;
};

}  // namespace vl
