#pragma once

#include <QImage>

namespace vl {

// `picture` under a Gaussian blur of `sigma` pixels, to be stretched smoothly over the picture's
// place: the blur leaves no detail for full size, so it is made small, at little cost for a frame.
QImage blurred(const QImage& picture, double sigma);

}  // namespace vl
