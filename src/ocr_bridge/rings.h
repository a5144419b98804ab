#pragma once

#include "ocr_bridge/shapes.h"

#include <span>
#include <vector>

// The dark ring that a subtitle's outline draws round each of its letters, told from the dark of
// the picture.
namespace vl::ink {

// A bright picture of near-white lines on a dark ground, as a maze whose walls are a cell wide,
// outlines its own white as the text's outline does: each wall is bright with dark all round, and
// there are far more of them than letters. But a subtitle's outline is of one shade round all its
// letters, nearly black and far darker than such a ground: where most outlined shapes are ringed
// by a dark as light as a ground that covers much of the band, and some by one nearly black, those
// are the letters, and the shapes not mostly ringed by a dark nearly as deep are the picture. A
// picture whose ground is as dark as the outline is left alone, and so is one of whose outlined
// shapes the text is most. The strokes of small ideographs lie so close that blur fills the gaps
// between them, which are then no darker than the picture: they are judged so only over walls of
// a ground much lighter than the outline that cover much of the band, by a smaller share of their
// edge, and leaving out the sides that face a stroke of the text.
void dropShapesRingedByThePicture(const Luma& luma, std::vector<Shape>& shapes, Script script);

// Which of `shapes` are so ringed by the picture, each true where it is. The walls of such a maze
// far outnumber the text, and would be taken for its colour.
std::vector<bool> ringedByThePicture(const Luma& luma, std::span<const Shape* const> shapes,
                                     Script script);

}  // namespace vl::ink
