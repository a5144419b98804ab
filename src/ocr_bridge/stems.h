#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

// The measures of an upright stroke of a line's letters on a page of dark ink on white: where it
// is, how its ends are drawn and whether it stands upright, by which the rules for I, l, 1 and T
// tell those letters apart.
namespace vl::stems {

constexpr int kInk = 128;            // darker is ink
constexpr int kSeen = 200;           // darker is a letter's, its blurred edge too
constexpr double kLeastSpace = 0.4;  // of a letter's height, between two words

// How the first letter of a word is drawn, where it is a lone upright stroke. A capital I is a
// stem alike at both ends: bare, or with serifs that reach as far at its top as at its foot, and
// to both sides. A T is wider at its top than at its foot; a 1 has a flag to the left at its top,
// as the l of a serif face has.
enum class StemShape {
    None,      // no lone upright stroke
    BarOnTop,  // a T
    Flag,      // a 1, or the l of a serif face: a flag to the left at its top, or a wide foot
    Upright,   // alike at both ends, as far as blur shows: an I, or the l of a sans-serif face
    SerifedI,  // with serifs alike to both sides, which no l has
};

// The ink of a stroke, and the gap after it.
struct Stroke {
    QRect bounds;
    int gap = 0;
};

// Of a pixel, from 0 for the page to 1 for the darkest ink.
double darkness(uchar pixel);

// The first letter's ink from the left of `box`. The bar of a T may reach to the left of the box
// that Tesseract gives its word.
std::optional<Stroke> firstStrokeOf(const QImage& page, const QRect& box);

// How `stroke` is drawn at its top and foot.
StemShape shapeOf(const QImage& page, const QRect& stroke);

// Whether `stroke` is an upright stem with bars to both sides at its top and at its foot, alike at
// both ends and to both sides, as a monospaced face or a slab serif draws a capital I, whose bars
// reach out far wider than the serifs of a book face. A T has no such bar at its foot, or one much
// shorter than its top; an F, an E and a [ reach out to the right alone, and an l, a 1 and a J to
// one side at one end.
bool isEvenlyBarred(const QImage& page, const QRect& stroke);

// Whether `stroke` is the capital I of a monospaced face or a slab serif: evenly barred, and no
// wider with its bars than it is high, as no H, U or N is.
bool isBarredCapitalI(const QImage& page, const QRect& stroke);

// The width of an upright stem in the rows from `top` to `bottom`: in each row, of the run of ink
// through the darkest pixel from column `left` to `right`, each pixel counted by its darkness, so
// that the blur of scaling spreads it without making it wider. None where a row holds no ink or the
// run does not stand upright, as the curve of an S or the bowl of an o does not.
std::optional<double> stemWidthOf(const QImage& page, int left, int right, int top, int bottom);

// Whether `stroke` stands upright without a break: each of its rows holds ink, and its stem keeps
// its width and place from a quarter of its height to three quarters, as no v, t or f does.
bool isUpright(const QImage& page, const QRect& stroke);

// Whether `stroke` is a bar that leans, as the capital I of an italic or oblique face does: each of
// its rows one run of ink as wide as the others, their middles on a slanting line, with no hook
// at its foot, as a J has, and no bar, as a T, an F or an E has.
bool isSlantedBar(const QImage& page, const QRect& stroke);

// How many columns of `stroke` hold ink from a quarter of its height to three quarters, below
// the serifs of its top and above those of its foot.
int stemSpanOf(const QImage& page, const QRect& stroke);

// Whether `stroke` is an upright stem of a letter `height` high: its stem narrow, and no wider
// with its serifs, which reach out to both sides of a capital I at its top and foot, than those
// of a serif face.
bool isStem(const QImage& page, const QRect& stroke, int height);

// The signs Tesseract reads for upright strokes, or for two side by side.
const QString& strokeSigns();

// Whether two strokes side by side are the stems of an H whose bar blurred away between them: the
// edges they face each other with bulge out toward each other about their middle, where serifs
// reach out only at their ends.
bool areBarred(const QImage& page, const QRect& left, const QRect& right);

// The top of a stroke to a part of a pixel: each row of its top counts by how much lighter it is
// than the stem, so that blur does not hide a top a pixel higher than another's.
double topOf(const QImage& page, const QRect& stroke);

// The top of the tallest letter in `box` to a part of a pixel, which tells the top of a capital
// from that of an ascender a little higher where whole rows cannot: at 360 lines they lie less
// than a pixel of the film apart. Each row of the blurred edge counts by how much lighter its
// darkest pixel is than the darkest of the box, down to the first row as dark; the rows below it
// are the letter's own, where the strokes of a W or an s are lighter than a stem.
double fineTopOf(const QImage& page, const QRect& box);

// Whether each row of `stroke` but its blurred ends holds a pixel darker than ink.
bool isUnbroken(const QImage& page, const QRect& stroke);

// The first row with ink, darker than `level`, in `box`.
int inkTop(const QImage& pixels, const QRect& box, int level = kInk);

// The first row with ink of a word's first sign: of the columns from the word's left up to the
// first without ink.
int firstSignTop(const QImage& pixels, const QRect& box);

// The bold serifs of a capital I may run into those of the next letter at its foot, as into the
// r of "Irene", and the ink of both is one stroke. Such a stroke begins with an I where a stem
// begins it whose top reaches out as far to the right as to the left, and whose foot to the left
// about as far as its top: a T's bar reaches out far wider than its foot. Its right foot lies
// under the next letter's, so only its left tells. The I ends as far right of its stem as its top
// reaches, and the ink of its foot runs on past that; none where no stem begins the stroke, or
// the top reaches on into the next letter's, as a T's bar may, or a J's hook leaves the foot.
std::optional<QRect> capitalIOfJoinedSerifs(const QImage& page, const QRect& stroke);

}  // namespace vl::stems
