#pragma once

#include "ocr_bridge/shapes.h"

#include <QRect>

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
};

}  // namespace vl::ink
