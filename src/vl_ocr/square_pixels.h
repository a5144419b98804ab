#pragma once

#include "vl_ocr/band_sampler.h"
#include "vl_ocr/ocr_bridge_client.h"

#include <QByteArray>
#include <QSize>

#include <optional>

namespace vl {

// A film whose pixels are not square carries its burnt-in lines in one of two ways: drawn on the
// picture as it is shown and squeezed with it into the stored frame, or drawn on the stored frame
// itself, square in its pixels and so wide or narrow when shown. Ideographs stand in square cells
// in every face, so the pitch of a line's characters against its height tells which way its text
// was drawn, and the engines read best where the cells are square.

// How many times wider than tall the cells of the ideographs of `lines` stand in a band of `size`
// pixels, the lines read surely weighed by their characters; none where too few ideographs were
// read to tell.
std::optional<double> ideographCellShapeOf(const OcrLines& lines, QSize size);

// Whether text read from a band of a film whose pixels are `pixelAspect` times wider than tall
// was drawn on the picture as it is shown: its cells stand nearer the shape that squeezing a
// square gives than a square. No where the text holds too few ideographs to tell, Latin text
// among them, for the shapes of its letters vary from face to face.
bool isDrawnOnShownPicture(const OcrLines& lines, QSize size, double pixelAspect);

// Whether the band of a film stored in `film`'s pixels, of `size` as read, is better read again in
// square pixels: where `lines` were drawn on the shown picture and the band is as wide as that
// picture, so that square pixels keep every row the film stores. A band narrower than a wide
// picture, as of a film of 1440 by 1080 shown at 16:9, would lose rows, and its ideographs read
// better squeezed than made smaller.
bool isReadInSquarePixels(const OcrLines& lines, QSize size, const StoredPixels& film);

// Whether pixels `pixelAspect` times wider than tall differ from square pixels by enough to tell
// from the text which way it was drawn: those of a film of 16:9 stored at 720 by 576 or 704 by 480
// do, those of one of 4:3 do not.
bool isOutOfSquare(double pixelAspect);

// The image of a band in pixels `pixelAspect` times wider than tall, as `image`, made square: its
// height is changed, and its width kept. An image that is not an RGB one is left as it is.
QByteArray inSquarePixels(const QByteArray& image, double pixelAspect);

}  // namespace vl
