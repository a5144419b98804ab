#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace vl {

// A sign of a word as Tesseract read it, with where it found it on the page.
struct Sign {
    QString text;
    QRect box;
};

// The bounds of the connected blots of ink (dark on white) of `pixels` within `area`.
std::vector<QRect> blotsIn(const QImage& pixels, const QRect& area);

// Faces made for machines to read, as OCR-A, set the full stop as a square dot a little above the
// baseline, where other faces set none of their marks. Whether `blot` is such a dot, of a line
// whose letters rise `ascent` above `baseline`: as high as it is wide, larger than grain and
// smaller than a letter, its lowest row in the lower third of the small letters.
bool isRaisedStop(const QRect& blot, int baseline, int ascent);

// Over a bright, busy picture a speck of scenery that passes for ink between or inside words is
// read as punctuation, "us:to" for "us to". Real punctuation lies where the face puts it: a full
// stop, comma, colon or semicolon ends on the baseline, an apostrophe or quote hangs from the
// height of the capitals, a hyphen or dash is a bar across the middle, and an underscore is a bar
// below the line, longer than any small blot. Of the marks among `signs` (of one line of `pixels`,
// dark ink on white, whose baseline is at `baseline`), those where the page holds a small blot of
// ink but none where the face puts that mark are specks. Where the page shows no small blot at
// all, as where a full stop touches its letter, the mark is kept. A stop that ends a word may be
// a raised one. A mark on the baseline after a comma, colon or semicolon is a speck beside it.
std::vector<bool> specksReadAsMarks(const std::vector<Sign>& signs, const QImage& pixels,
                                    const QRect& line, int baseline);

// In a face of hairlines the flat stroke of 一 keeps of its ink only a short bar or the knob at its
// end, which Tesseract reads as a hyphen, a dash, a quote or a stop: "-路顺风", "等“下". Of the
// signs of a line of ideographs, in order, those that are such a stroke: a mark lying flat across
// the middle of the character after it, as no quote, stop or comma does, no longer than a
// character, at the line's start or after an ideograph. A hyphen between letters or digits stays,
// and a speaker's dash at the line's start stands a space apart from the words it leads.
std::vector<bool> strokesReadAsMarks(const std::vector<Sign>& signs);

}  // namespace vl
