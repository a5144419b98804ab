#pragma once

#include <QImage>

#include <array>
#include <span>
#include <vector>

// Subtitles are of one colour, and mostly white, where the bright things of a busy picture are of
// every colour. These find the colour of a band's text and the bright pixels far from it.
namespace vl {

// Each channel's excess over the pixel's brightness, scaled to the brightness of ink: 0 for grey,
// the same for a colour and its darker shades as long as they are bright.
struct Chroma {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const Chroma&) const = default;
};

// The colour shared by most of the shapes, each given by its pixels in `colours`
// (Format_RGB32); neutral when neutral shapes hold a fair share of them, or there are none.
Chroma textColourOf(const QImage& colours, std::span<const std::span<const QPoint>> shapes);

// Whether two colours of text are one: each is a shade of the other, within the wandering of its
// pixels.
bool isSameColour(Chroma a, Chroma b);

// Whether the shapes are white where they are brightest, whatever their colour as a whole. Video
// keeps colour at half the resolution of brightness, so the thin strokes of white text over a
// patch of a deep colour take on the patch's colour but for their cores.
bool isWhiteAtHeart(const QImage& colours, std::span<const std::span<const QPoint>> shapes);

// One flag for each pixel of `colours`, row by row, that is at least `least` bright and of a colour
// that is not the text's, nor a shade of it between grey and the text's own; empty when there is
// no such pixel. Text of a colour, whose strokes are `strokeLevel` bright, is nowhere brighter, for
// its outline only darkens it: a pale ground seen within the outline, in the counters of a letter
// and the gaps between strokes, lies between grey and the text's colour by hue, yet is the ground.
// A pixel of another colour dimmer than `least` but at least `dimLeast` bright is flagged apart,
// as a dim ground: it is no ink however bright it is judged, but the picture it belongs to may
// lie just below the brightness of ink, as a yellow ground does beside white text.
enum OffColour : char { kOfTextColour = 0, kBrightOffColour = 1, kDimGround = 2 };
std::vector<char> offColourPixels(const QImage& colours, Chroma text, int least,
                                  int strokeLevel = 255, int dimLeast = 256);

// Of `shapes`, those of the text's colour and not grey: how many pixels they hold, how bright
// that colour is to the eye where its brightest channel is full: 226 for yellow, 179 for cyan and
// 150 for green, and the level that the brightest tenth of their pixels reach, inside strokes
// where blur with the outline leaves them alone.
struct ColourShare {
    std::size_t pixels = 0;
    int lightness = 255;
    int strokeLevel = 255;
};
ColourShare shareOf(const QImage& colours, std::span<const std::span<const QPoint>> shapes,
                    Chroma text);

// Whether `pixel` is of the hue of `ground`, a colour, but less saturated: a stroke too thin for a
// colour of its own, whose colour video keeps at half resolution and so blends with the ground's.
bool isTintedBy(QRgb pixel, QRgb ground);

// Of levels counted by level, the first at which more than `share` of them are counted.
int levelOfShare(const std::array<qsizetype, 256>& counts, double share);

// The median of levels counted by level.
inline int medianOfCounts(const std::array<qsizetype, 256>& counts)
{
    return levelOfShare(counts, 0.5);
}

// Pixel by pixel, the brightest channel of `colours`, in Format_Grayscale8, in which text of any
// colour is as bright as white ink; but a deep colour, as blue, navy or violet, whose brightest
// channel falls short of full, is at most half again as bright as it is to the eye. An outline of
// such a colour is dark to the eye, yet in its own channel too bright to outline pale letters
// within it, as cyan or pink, and may be as bright as they are, making one shape with them.
QImage inkChannelOf(const QImage& colours);

// Pixel by pixel, the brightest channel of `colours`, in Format_Grayscale8.
QImage brightestChannelOf(const QImage& colours);

// Pixel by pixel, the dimmest channel of `colours`, in Format_Grayscale8: white stays as bright as
// it is, and a strong colour, as yellow, gold or green, is as dark as its weakest channel.
QImage dimmestChannelOf(const QImage& colours);

}  // namespace vl
