#pragma once

#include <QImage>
#include <QRect>

namespace vl::ink {

// How alike the ink of `a` and of `b` of `pixels` (dark ink on white) is, from 0 to 1: the share
// of the ink of either that the other covers too, where `b` is laid over `a` as well as a few
// pixels of shift allow. A sign drawn twice side by side ("哥哥", "谢谢") is alike but for the
// blur of its place between pixels; two signs of one line that share strokes are far less so.
double likenessOfInk(const QImage& pixels, const QRect& a, const QRect& b);

}  // namespace vl::ink
