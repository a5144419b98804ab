/*
 * Declares a text widget whose height follows from its width and whose pieces can be replaced
 * while it is shown.
 */
#pragma once

#include "vl_design/theme.h"

#include <QWidget>

#include <vector>

class QTextLayout;

namespace vl {

// A wrapping sentence whose pieces are marked as a teacher would.
class MarkedSentence : public QWidget {
public:
    enum class Stroke { Plain, Right, Underlined, Wavy, Struck, Italic };

    // The pieces are joined without a separator, so each brings its own blanks.
    struct Piece {
        QString text;
        QColor color;
        Stroke stroke = Stroke::Plain;

        // setPieces() uses this to recognise an unchanged sentence.
        bool operator==(const Piece&) const = default;
    };

    explicit MarkedSentence(TextStyle style, std::vector<Piece> pieces = {});

    void setPieces(std::vector<Piece> pieces);

    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Fills a layout of the caller's, since a QTextLayout cannot be copied.
    void layOut(QTextLayout& layout, int width) const;

    TextStyle style_;
    std::vector<Piece> pieces_;
};

}  // namespace vl
