#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace vl::ink {

// The cells of a line of ideographs and full-width marks, which a face sets side by side at one
// pitch: a square, or the face's own width where it is widened or narrowed, and a fixed gap more
// where letters are spaced. Each sign lies within its cell, so the columns at the cells' edges hold
// no ink, or only a touch where strokes of two neighbours meet.
struct Cells {
    double left;   // of the first cell, on the page
    double pitch;  // from a cell's edge to the next
    int count;

    QRect cell(int index, const QRect& line) const;
};

// The cells of the line at `line` of `pixels` (dark ink on white) where its ink holds one cell
// fewer than the `signs` read in it: a grid of that many cells whose edges fall between signs,
// where every grid of `signs` cells crosses signs at many of its edges. None otherwise, as where
// the ink holds as many cells as signs read, or tells no grid at all (Latin letters and digits
// take less than a cell).
std::optional<Cells> cellsOfIdeographs(const QImage& pixels, const QRect& line, int signs);

// Where in `text` each sign of a line set in full-width cells stands, its spaces left out; none
// where it holds a sign that takes less than a cell, as Latin letters, digits and half-width marks
// do, two of which take one ("??", "!!").
std::optional<std::vector<qsizetype>> signsInCells(const QString& text);

}  // namespace vl::ink
