#pragma once

#include <QImage>
#include <QPoint>

#include <optional>

// Text that casts a shadow and has no outline, over a picture as bright as itself.
namespace vl::ink {

// Where the band's text casts its shadow, from the text: the shadow is a dark copy of the text at
// one offset, darker than anything of the picture's own. None where the band shows no shadow so
// dark, as where the ground of the picture is as dark as a shadow, or little of it is dark.
std::optional<QPoint> shadowOffsetOf(const QImage& luma);

// A soft shadow over a picture as bright as the text rings no letter: the picture meets the
// strokes on the sides away from it. The band with only the bright pixels that stand over the
// dark of such a shadow, or over another such pixel nearer it, kept as they are, and all else
// set to one dark, as of an outline; none where the band shows no shadow cast to one side.
std::optional<QImage> shadowRingedOf(const QImage& luma);

}  // namespace vl::ink
