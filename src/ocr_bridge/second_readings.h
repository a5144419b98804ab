#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/ink_reading.h"
#include "ocr_bridge/ocr_engine.h"

#include <QImage>
#include <QSize>

// The readings of a band that its outlined ink read nothing of, or only a part of a line: by
// another channel, another colour or the hue of its letters, over their soft shadow or on a faint
// box. Each reads only where the band shows what it is for, and keeps what it reads only where the
// language knows it.
namespace vl {

// A light face's stroke of a pixel or so with an outline as thin, over a ground of a strong colour
// about as bright as the stroke, as yellow, gold or sunlit green is beside white letters, is
// parted from the ground only by a shallow seam once the picture is scaled, and blends with it
// where a curve steps from one pixel to the next: by brightness, the letters are one shape with
// the ground, and only their stems are read ("Poruuwdlal" for "My cousin sold his"). By the
// dimmest channel, the ground is as dark as its weakest colour, and white text stands out from it
// as it does from a dark picture. Over a pale ground, the channel tells nothing new. A fractal's
// coloured ground, so read, holds specks that pass for a pair of ideographs read surely: only
// letters are read so. The picture's own shapes stand out from such a ground as well, as the
// cells of a game of life do beside a boxed line, and are read surely as short pieces that make no
// words ("Sot ett te."): where the band read nothing at first, a line read by the channel is kept
// only if the language knows most of its words.
Lines linesOverAStrongColour(const QImage& band, const QImage& luma, OcrEngine& engine);

// Among cells or grain as bright as ink, of another colour than the letters, the outlined ink is
// read in the colour of the picture and holds nothing of the line: read in the colour of the
// shapes of a letter's size, it holds the line. The picture's own cells that clump to that size
// read so too, as short pieces that make no words, so a line read so is kept only where the
// language knows most of its words.
Lines linesInTheColourOfLetters(const QImage& band, const QImage& luma, OcrEngine& engine);

// The lines of white letters outlined among bright cells of one colour that outweigh them, read
// as white text; only those most of whose words the language knows.
Lines whiteLinesAmongColour(const QImage& band, const QImage& luma, OcrEngine& engine);

// Coloured letters that no outline parts from a picture as bright as they are, as on a
// translucent box over white cells, stand out by their hue alone. The picture's own patches of a
// colour read so too, as pieces that make no words, and ideographs of that colour as a word or
// two of capitals ("WIR."), so a line read so is kept only where the language knows most of its
// words, and two of them at least.
Lines linesOfTheirHue(const QImage& band, const QImage& luma, OcrEngine& engine);

// Text with a soft shadow and no outline, over a picture as bright as itself, meets the picture on
// the sides away from the shadow and makes one shape with it: only what stands over the shadow is
// its ink, and is ringed as an outline would ring it. A bright picture's own edges are dark on
// every side alike and show no such shadow.
//
// Bright thin lines of the picture that touch or cross such letters join them into shapes that no
// dark rings, and the outlined ink keeps only the letters they missed ("los IS voi the tch" of
// "Lewis lost his voice at the match."), while what stands over the shadow holds the whole line.
// Where the outlined ink, `readWholeInk` pixels of it, read a line whole already, in words that
// the language knows or in ideographs, it is read so again only where what stands over the shadow
// holds far more ink.
Lines linesOverTheirSoftShadow(const QImage& band, const QImage& luma, OcrEngine& engine,
                               qsizetype readWholeInk = 0);

// Whether the lines read over their shadow hold more of the text than the outlined ink read: more
// words that the language knows, and no more of others, or more ideographs. The outlined ink of
// letters that the picture's lines joined reads the rest of them, a word here and pieces there,
// sometimes surely.
bool readsMoreOverItsShadow(const Lines& shadowed, const Lines& outlined, OcrEngine& engine);

// Pale text with neither outline nor shadow over a bright, smooth picture, as a gradient, a sky or
// a lit wall is, stands above the picture about it by less than the brightness of ink needs: the
// picture's own bright parts join its letters, or bury them. Such a line is what stands above the
// mean of the picture about it by more than the picture's own wandering there, and by some levels
// at least; over grain, whose wandering is as large as a light stroke's step, little stands so,
// and a band where much does is grain. Only a band whose picture is mostly bright is read so: over
// a dim one, the brightness of ink parts such text already. The picture's own bright edges stand
// out too, and read as pieces that make no words: a line read so is kept only where the language
// knows most of its words.
Lines linesOverASmoothGround(const QImage& band, const QImage& luma, OcrEngine& engine);

// A box of a quarter of its strength or less dims a bright picture too little for the letters on
// it to have an outline, and its white ink is read among the picture's pale stripes, whose edges it
// takes in as marks: Tesseract reads the line rightly, but less surely than white text alone. Its
// edges are seen, straight along the line above and below it, and a line of letters within such a
// box, most of whose words the language knows, is held to the confidence of outlined ink.
Lines linesOnAFaintBox(const InkPages& white, const QImage& luma, OcrEngine& engine, QSize band);

// White letters that blur has softened whole, as a blur asked of a boxed line softens them with the
// box, reach neither the brightness of ink nor, between two letters, the darkness of an outline:
// on a plate darker than an outline, they were lost or read in pieces ("in the tiie Ian."). The
// plate is plain, and the box's inside, read as it stands, holds the line alone. Letters that reach
// the brightness of ink are left to their outlined ink, which reads them without the box's rim
// ("Ils" for "Is"). A line read so is kept only where the language knows most of its words.
Lines linesOnADarkBox(const QImage& luma, OcrEngine& engine, QSize band);

// The lines of the white ink, read less surely than white text must be, that stand for a line the
// outlined ink read unsurely. Over bright, busy cells as large as a letter's strokes, a white line
// with an outline blurred into the cells beside it is outlined only in part: its outlined ink takes
// in the cells that touch it and reads the line unsurely, among signs of its own ("clets-Us Ledve
// it; as it is"), while the white ink holds the line alone, read as it is but less surely than the
// confidence that keeps the picture's white specks out ("let us leave it as it is", 67). Two inks
// that part the line from the picture in two ways and read the same letters vouch for each other,
// even where the engine is less sure of the white line than of outlined ink ("* Leo will fill
// the. bottle slowly", 57), where every word of the white reading is one the language knows: the
// specks of a picture without text read as no words, and the two inks of a busy picture read them
// otherwise.
Lines whiteLinesReadUnsurelyAsOutlined(const InkPages& white, const Lines& unsure,
                                       OcrEngine& engine, QSize band);

}  // namespace vl
