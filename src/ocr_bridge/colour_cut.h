#pragma once

#include <QImage>
#include <QPoint>

#include <optional>
#include <span>

// Two lines of two colours shown together, each read in its own colour.
namespace vl::ink {

// Where to cut the band between two lines of two colours, told by `letters` grouped by colour:
// where the two largest groups each lie in a row of their own, one above the other, the band is cut
// between them. Scenery strewn over the band lies in no row.
std::optional<int> cutBetweenColoursAmong(const QImage& image, const QImage& colours,
                                          std::span<const std::span<const QPoint>> letters);

}  // namespace vl::ink
