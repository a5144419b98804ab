#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/row.h"
#include "ocr_bridge/shapes.h"

#include <QImage>
#include <QRect>

#include <vector>

// The pages the engine reads: the rows of a band's ink drawn dark on paper, with a margin about
// them.
namespace vl::ink {

constexpr int kPagePadding = 10;  // of paper about a row's bounds

// A page of paper alone about `area`.
InkPage blankPageFor(const QRect& area);

// What of the picture round a shape a page draws: all of it, or only what is not of another
// colour than the text.
enum class Edges { All, OfTextColour };

// The pixels around a shape come along in their own shade, which keeps thin strokes joined. A
// row's page may show another row of the same ink within its bounds.
void drawRow(const Luma& luma, const Row& row, int paper, const QRect& bounds, QImage& pixels,
             Edges edges = Edges::All);

// The page of `row`, whose ink is as dark as `paper` is bright, and what it tells of its line.
InkPage pageOf(const Luma& luma, const Row& row, int paper, Edges edges = Edges::All);

InkPages pagesOf(const Luma& luma, const std::vector<Row>& rows, int paper,
                 Edges edges = Edges::All);

// The pages of outlined ink; of white text, each told whether its line runs on into white that
// it left out.
InkPages outlinedPagesOf(const Luma& luma, const std::vector<Row>& rows, bool isWhite);

}  // namespace vl::ink
