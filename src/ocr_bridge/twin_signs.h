#pragma once

#include <QImage>
#include <QRect>

namespace vl::ink {

// How alike the ink of `a` and of `b` of `pixels` (dark ink on white) is, from 0 to 1: the share
// of the ink of both that lies within a pixel of the other's, where the box of the ink of `b` is
// laid over that of `a` as well as a pixel or two of shift allow; 0 where the boxes differ in
// size. A sign drawn twice side by side ("哥哥", "谢谢") is alike but for the blur of its place
// between pixels; two signs that share most strokes (太大) are less so.
double likenessOfInk(const QImage& pixels, const QRect& a, const QRect& b);

}  // namespace vl::ink
