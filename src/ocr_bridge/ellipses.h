#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <span>

// A short line of ideographs that trails off ("等等……", "算了……") is often read as nothing at all:
// Tesseract's model, shown two characters and a row of six points, finds no line in them, though
// it reads the two characters alone surely and the same points after a longer line. The points of
// an ellipsis of ideographs are as plain as a sign gets: squares of one size, a few pixels across,
// at one pitch about the middle of the line or below it, after its last character. Such a line is
// read again without them, and the ellipsis is written after what was read.
namespace vl::ink {

struct Ellipsis {
    QRect points;  // the box of its points on the page
    QString text;  // "…" for three points or fewer, "……" for more
};

// Whether `points`, from left to right, lie as those of an ellipsis after the characters that span
// `characters`: three or more of one size, in a row about the middle of the characters or below
// it, at one pitch, beginning within a character's width after the last.
bool arePointsOfAnEllipsis(std::span<const QRect> points, const QRect& characters);

// The box of the characters among `shapes`: those at least half as tall as the tallest, beside
// which the points of an ellipsis are small. Empty where there are no shapes.
QRect charactersAmong(std::span<const QRect> shapes);

// The ellipsis that ends the line of ideographs on `page` (dark ink on white), if its last shapes
// are one.
std::optional<Ellipsis> ellipsisEndingTheLine(const QImage& page);

// `page` with the points of `ellipsis` whitened.
QImage withoutEllipsis(const QImage& page, const Ellipsis& ellipsis);

}  // namespace vl::ink
