#pragma once

#include "vl_design/controls/buttons.h"

// What the transcript looks like in every mode.
namespace vl {

class TextField;
class VirtualList;

// A small icon button of the header, a bar or a row.
Button* editBarButton(Icon icon, const QString& tooltip, Action onTap, int size = 26);

// For a button that opens and closes something: in the accent colour while that is open.
void showToggled(Button* button, bool open, const QString& tooltip);

Button* rowPlayButton(Action onTap);
void showPlaying(Button* playButton, bool active);

TextField* barField(const QString& hint, Icon icon);

// Hides `widget` and, if it had the keys, gives them back to the page.
void hideWithFocus(QWidget* widget);

struct RowDecoration {
    QColor fill = VlTheme::kTransparent;
    QColor edge = VlTheme::kTransparent;
    std::optional<double> progress;  // how far down the edge is filled
    bool joinsAbove = false;         // square corners, towards a row of the same sentence
    bool joinsBelow = false;

    static constexpr int kEdgeWidth = 2;

    static RowDecoration emphasised();
    void paint(QPainter& painter, const QRectF& area) const;
};

// The header with `tools` at its right and `bars` under it, above the rows. Without
// `onOpenVocabulary` the header shows its caption.
QLayout* transcriptLayout(const Action& onOpenVocabulary, const LayoutItems& tools,
                          const LayoutItems& bars, VirtualList* rows);

// Brings a row near the top of the list. A glide is a jump too when the row is far away.
void jumpToRow(VirtualList& rows, int index);
void glideToRow(VirtualList& rows, int index);

}  // namespace vl
