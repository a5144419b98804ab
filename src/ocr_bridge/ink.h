#pragma once

#include <QImage>

#include <optional>
#include <vector>

// Tesseract reads print, not pictures: given a film's frame as it is, it gets a third of a subtitle
// right. These lift the text off a luma bitmap and put it on a white page.
namespace vl {

// A subtitle shows a line or two at once.
inline constexpr int kMostLinesOfASubtitle = 2;

struct InkPage {
    QImage pixels;  // Format_Grayscale8
    int top = 0;    // the row of the bitmap at which the page starts; may be negative
    int left = 0;   // and the column
    bool isOneLine = false;
    // Whether it is the picture's own grain, which no subtitle's lines could draw: it is not read.
    bool isGrain = false;
    // Whether the line runs on beyond an end into white letters that the page left out, as text
    // with a shadow does over a patch of picture nearly as bright as itself: the page holds a part.
    bool runsOn = false;
    // Whether the line has lost letters from inside it, as over a texture whose cells hid their
    // outline: what is read of it is not sure.
    bool lacksLetters = false;
    // Whether the line lies amid bright cells at the rim of an outline that encloses its letters
    // deeply, which `Rim::Dropped` leaves out.
    bool amidRimOfOutline = false;
    // Whether bright shapes that no outline rings stand among its letters as letters do: what is
    // read of it may lack them.
    bool leavesOutLetters = false;
    // Where on the page lie shapes that joined a line on their own, outlined but apart from its
    // ink: a faint stroke that blur parted from its letter, or a speck of the picture, faint
    // between the outlines of two letters or bright and much smaller than they.
    std::vector<QRect> loose = {};
    // For a line of ideographs, the page without the faint strokes that joined it apart from its
    // ink, which may be the picture seen between the outlines of two strokes; null where none did.
    QImage withoutStrokesApart = {};
    // Where the specks of the ring of a full stop after a blurred line of ideographs lie.
    std::optional<QRect> stopOfIdeographs = {};
    // For a small line of ideographs over a picture nearly as bright, the line as the picture
    // shows it within its outline, thin strokes that blurred below ink and all; null elsewhere.
    QImage withinOutline = {};
};

// From the top down. Lines get a page each where they can be told apart, for Tesseract is apt to
// cut a short line of ideographs into several.
using InkPages = std::vector<InkPage>;

// What a text is written in, as far as finding its ink goes.
enum class Script { Letters, Ideographs };

// Whether a line amid grain keeps the bright cells at the rim of its outline, or only what the
// outline encloses (`dropPictureAtTheRimOfDeepOutlines`).
enum class Rim { Kept, Dropped };

// Bright shapes with a dark outline all round, of the colour that most such shapes in `colours`
// (Format_RGB32, of the same size) share.
InkPages outlinedInk(const QImage& luma, const QImage& colours, Script script, Rim rim = Rim::Kept);

// The outlined shapes of the pictures last read on this thread are kept for the other readings of
// the same band, as are the boxes seen in them; this lets go of them, once the band is read.
void forgetOutlinedShapes();

// The boxes seen in `luma` (`boxesOf`), found once for each picture of the band being read.
std::vector<QRect> boxesSeenIn(const QImage& luma);

// The outlined ink of letters in the colour that the outlined shapes of a letter's size share, a
// colour judged by its own brightness; none where `outlinedInk` reads them so already.
std::optional<InkPages> outlinedInkOfLetters(const QImage& luma, const QImage& colours);

// The outlined ink of white letters where the outlined shapes tell the text another colour; none
// where they tell it white.
std::optional<InkPages> outlinedWhiteInkAmongColour(const QImage& luma, const QImage& colours);

// Where a band holding two lines of two colours, one above the other, is cut between them, each
// to be read in its own colour; none where its outlined shapes of a letter's size do not lie so.
std::optional<int> cutBetweenColoursOf(const QImage& luma, const QImage& colours, Script script);

// The band as the share of the text's hue that each pixel holds, as bright as the text at most:
// grey, white and black hold none of it. The hue is the one that most bright shapes of a colour
// and of a letter's size share, by the brightest channel; none where no such shape is found.
std::optional<QImage> textHueOf(const QImage& luma, const QImage& colours);

// Shapes that are nearly white, for subtitles without an outline or among outlined scenery, and
// the fainter strokes of ideographs that grow out of them; where `patchColours` (Format_RGB32, of
// the same size) is given, a line runs on over a patch of another colour, which its strokes leave
// out.
InkPages whiteInk(const QImage& luma, Script script, const QImage& patchColours = {});

// Everything that stands out from a plain background.
InkPage plainInk(const QImage& luma);

}  // namespace vl
