#pragma once

#include "ocr_bridge/shapes.h"

#include <QRect>

#include <optional>
#include <vector>

// A line of text as page making finds it, and the sizes it is judged by.
namespace vl::ink {

constexpr double kLineToShapeHeight = 1.8;        // at most, for one line
constexpr double kLeastLetterHeight = 1.0 / 128;  // of the picture's width

// Shapes side by side.
struct Row {
    std::vector<Shape> shapes;
    QRect bounds;
    std::vector<QRect> loose = {};  // shapes that joined it apart from its ink
    bool isStacked = false;         // of the parts of one character, one above the other
    // Where the line was found among a texture of the picture, whose specks the shapes that join
    // it later may be.
    std::optional<QRect> amidTexture = {};
    // Where a gap wider than a letter parts its ink: letters of it were lost among specks.
    bool lacksLetters = false;
    // The specks of the ring of a full stop after a line of ideographs, joined once the specks
    // beyond a stroke's reach are dropped: the ring lies farther from the last character.
    std::vector<Shape> stopOfIdeographs = {};
    std::optional<QRect> stopRing = {};  // where they lay, once joined
};

// The shapes in rows from the top down, each row of shapes whose bounds meet or lie one above
// the other as a letter's dot or accent does; rows lower than a letter can be are left out. Of
// ideographs, the parts of a character that stand one above the other make one row.
std::vector<Row> rowsOf(std::vector<Shape> shapes, Script script = Script::Letters);

// Which row's ink each pixel is, or -1: of its shapes at least `least` wide or high.
std::vector<int> rowOfEachPixel(const Luma& luma, const std::vector<Row>& rows, int least = 0);

// The heights of a line, from its shapes of at least a third of its height.
std::optional<LineHeights> heightsOf(const Row& row);

// Where the strokes of a line may lie that are fainter than its ink: a little above and below it.
QRect reachOf(const QRect& line, Script script = Script::Letters);

}  // namespace vl::ink
