#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/text_colour.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// The bright shapes of a band of picture, of which the ink of its text is made, the test of whether
// one has the dark outline of a subtitle all round, and the tests of what a shape on its own is
// among the letters of a line.
namespace vl::ink {

constexpr int kDark = 90;
// What a shape must reach to be ink, and what white ink reaches.
constexpr int kBright = 172;
constexpr int kWhite = 230;
// Fainter than a letter's ink but brighter than its outline, as a hairline that blur dims.
constexpr int kDimStroke = 80;
// What the brightest pixel of a shape of ink reaches.
constexpr int kLeastPeak = 215;
constexpr int kOutlineReach = 5;
constexpr std::array kSides{QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)};

// Which pixels of a page of `size` are reached from its rim through pixels that `holds(x, y)`,
// side by side: the picture that shows round a line, as against what an outline or a box's plate
// parts from it. A mask, row by row.
template <class Holds>
std::vector<char> reachedFromTheRim(QSize size, Holds holds)
{
    const int width = size.width();
    const int height = size.height();
    std::vector<char> reached(std::size_t(std::max(0, width)) * std::max(0, height));
    if (reached.empty())
        return reached;
    std::vector<QPoint> pending;
    const auto reach = [&](int x, int y) {
        char& is = reached[std::size_t(y) * width + x];
        if (!is && holds(x, y)) {
            is = 1;
            pending.emplace_back(x, y);
        }
    };
    for (int x = 0; x < width; ++x) {
        reach(x, 0);
        reach(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        reach(0, y);
        reach(width - 1, y);
    }
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        for (const QPoint side : kSides) {
            const QPoint next = at + side;
            if (next.x() >= 0 && next.y() >= 0 && next.x() < width && next.y() < height)
                reach(next.x(), next.y());
        }
    }
    return reached;
}

// Below what the outline of text in a luma bitmap lies: kDark, or just above the picture's own
// ground where that is plain and about as dark. A shadow cast to one side leaves a letter's other
// sides to the ground, and a ground whose grain lies about kDark would outline some letters of a
// line and not others. Over a picture bright nearly everywhere, higher: below its darkest parts.
int outlineDarkOf(const QImage& luma);

// The level just below the grain of a plain ground, which the outline of text over it lies under
// however faint; none where the picture is not plain.
std::optional<int> groundFloorOf(const QImage& luma);

// How bright a picture's own near-white is where much of a band is of that one white, as the walls
// of a bright maze are, and white text stands just above it: for text without an outline, which
// meets it directly, is parted from it only there. None where little of the band is so bright,
// where its bright parts are of many levels, or where its white is as white as text.
std::optional<int> pictureWhiteOf(const QImage& luma);

// Reads a bitmap without a call into Qt for every pixel, and knows which of its bright pixels are
// of another colour than the text and how dark its text's outline is.
class Luma {
public:
    // `colours`, where given, is the band in colour, of the image's size, and outlives this.
    explicit Luma(const QImage& image, std::vector<char> offColour = {}, int dark = kDark,
                  const QImage* colours = nullptr)
        : bits_(image.constBits()),
          stride_(image.bytesPerLine()),
          rect_(image.rect()),
          dark_(dark),
          offColour_(std::move(offColour)),
          colours_(colours)
    {}

    const QRect& rect() const { return rect_; }
    int dark() const { return dark_; }
    // Whether a line here may be set on a box: not over a plain ground, which beside a letter is
    // as flat as a box and may be as bright.
    bool mayHoldBoxes() const { return mayHoldBoxes_; }
    void setMayHoldBoxes(bool may) { mayHoldBoxes_ = may; }
    // The boxes whose edges are seen in the band (`boxesOf`).
    void setBoxes(std::vector<QRect> boxes) { boxes_ = std::move(boxes); }
    bool isWithinABox(QPoint point) const
    {
        return std::ranges::any_of(boxes_, [&](const QRect& box) { return box.contains(point); });
    }
    bool isWithinABox(const QRect& rect) const
    {
        return std::ranges::any_of(boxes_, [&](const QRect& box) { return box.contains(rect); });
    }
    // The box whose edges are seen that holds `rect`, if any.
    std::optional<QRect> boxAround(const QRect& rect) const
    {
        const auto box =
            std::ranges::find_if(boxes_, [&](const QRect& each) { return each.contains(rect); });
        return box == boxes_.end() ? std::nullopt : std::optional(*box);
    }
    int at(QPoint point) const { return bits_[point.y() * stride_ + point.x()]; }
    const uchar* scanLine(int y) const { return bits_ + y * stride_; }
    bool isOffColour(QPoint point) const
    {
        return !offColour_.empty()
               && offColour_[point.y() * rect_.width() + point.x()] == kBrightOffColour;
    }
    // Whether the pixel at `point` is of a ground of another colour than the text, too dim for ink.
    bool isDimGround(QPoint point) const
    {
        return !offColour_.empty()
               && offColour_[point.y() * rect_.width() + point.x()] == kDimGround;
    }
    // Whether the pixel at `point` holds only a share of the hue of the pixel at `ground`; never
    // where the band's colours are not known.
    bool isTintedBy(QPoint point, QPoint ground) const
    {
        return colours_ && vl::isTintedBy(colours_->pixel(point), colours_->pixel(ground));
    }
    bool contains(QPoint point) const
    {
        return point.x() >= 0 && point.y() >= 0 && point.x() < rect_.width()
               && point.y() < rect_.height();
    }

private:
    const uchar* bits_;
    qsizetype stride_;
    QRect rect_;
    int dark_;
    bool mayHoldBoxes_ = false;
    std::vector<QRect> boxes_;
    std::vector<char> offColour_;
    const QImage* colours_;
};

// Whether the pixel at `at`, reached going `side` from the stroke's pixel `point` at its edge, lies
// on a box behind the line: far below the stroke, no brighter than a box over a bright picture,
// and of one level with the pixels beside it along the stroke's edge, for the box reaches only a
// pixel or two past the text where its padding is thin. Within a box whose edges are seen
// (`boxesOf`), it may be brighter, and level with the next pixel beyond instead, for the blur of a
// curve shades the pixels along it, or, where grain shades it, as deep on either hand and of the
// level of the box's plate in that column; there the stroke's edge is blurred, often to little
// above the box, so the depth is taken from the stroke's brightest pixel, `stroke`.
bool isOnABox(const Luma& luma, QPoint point, int stroke, QPoint at, QPoint side);

// The boxes behind lines in a band: plates that darken the picture behind them by one share
// wherever it is bright enough to show it, along a straight top edge and a straight bottom edge
// of one length. The edges of a picture's own bars and cells darken it by shares of their own
// colours, or run no further than a cell.
std::vector<QRect> boxesOf(const QImage& luma);

// The boxes of any strength whose edges are seen, down to a box of a fifth of its strength, which
// dims a bright picture too little to outline the letters on it but still tells them from it.
std::vector<QRect> faintBoxesOf(const QImage& luma);

// Connected bright pixels.
struct Shape {
    std::vector<QPoint> pixels;
    QRect bounds;
    int level = 0;  // of its every pixel
    int peak = 0;
    std::optional<int> body;   // how bright it is inside, away from the blur of its edge
    bool joinedApart = false;  // joined a line of ideographs apart from its ink
};

// Whether a pixel and its eight neighbours are all `inside`, which none of a shape's border is.
template <class Inside>
bool isCore(QPoint point, Inside inside)
{
    for (int y = point.y() - 1; y <= point.y() + 1; ++y) {
        for (int x = point.x() - 1; x <= point.x() + 1; ++x) {
            if (!inside(QPoint(x, y)))
                return false;
        }
    }
    return true;
}

// The median of the pixels whose eight neighbours reach `level` too; none for a stroke too thin to
// have such a core.
std::optional<int> bodyOf(const Luma& luma, const std::vector<QPoint>& pixels, int level);

// Text has its outline between it and scenery of another colour, which blur lends only to a few
// pixels at the edge of a letter.
bool isOfTextColour(const Luma& luma, const std::vector<QPoint>& pixels);

// The shapes of at least `level` that do not touch the border, as scenery does, and are of the
// text's colour.
std::vector<Shape> shapesOf(const Luma& luma, int level);

// Which pixels of its bounds are the shape's.
class ShapeMask {
public:
    explicit ShapeMask(const Shape& shape)
        : bounds_(shape.bounds), bits_(std::size_t(bounds_.width()) * bounds_.height())
    {
        for (const QPoint at : shape.pixels)
            bits_[indexOf(at)] = true;
    }

    // Asked for each pixel beside a shape's edge, so the bounds are compared here, not through
    // QRect, whose test is not inlined.
    bool contains(QPoint point) const
    {
        return point.x() >= bounds_.left() && point.x() <= bounds_.right()
               && point.y() >= bounds_.top() && point.y() <= bounds_.bottom()
               && bits_[indexOf(point)];
    }

private:
    std::size_t indexOf(QPoint point) const
    {
        return std::size_t(point.y() - bounds_.top()) * bounds_.width() + point.x()
               - bounds_.left();
    }

    QRect bounds_;
    std::vector<bool> bits_;
};

// What lies a few steps from a pixel of a shape's border towards a side: its outline, the shape
// itself again (across a gap between two strokes of one character), or the picture.
enum class Beyond { Outline, Itself, Picture };

// The pixels of a shape's border, and those of them whose every side that faces away from the shape
// meets its outline, as `beyond(at, side)` judges each such side; a side that meets the shape again
// faces no picture.
struct Border {
    int pixels = 0;
    int outlined = 0;
};

template <class Judge>
Border borderOf(const Luma& luma, const Shape& shape, Judge beyond)
{
    Border border;
    for (const QPoint at : shape.pixels) {
        bool isBorder = false;
        bool meetsOutline = true;
        for (const QPoint side : kSides) {
            if (!luma.contains(at + side) || luma.at(at + side) >= shape.level)
                continue;
            const Beyond found = beyond(at, side);
            if (found == Beyond::Itself)
                continue;
            isBorder = true;
            meetsOutline = meetsOutline && found == Beyond::Outline;
        }
        border.pixels += isBorder;
        border.outlined += isBorder && meetsOutline;
    }
    return border;
}

// Whether the shape has a dark edge all round: every side of its border that faces away from it
// meets the outline. Bright scenery beside a letter meets it on one side only. The strokes of small
// ideographs lie so close that blur fills the gaps between them: for those, a side that meets the
// shape again faces no picture.
bool isOutlined(const Luma& luma, const Shape& shape, Script script);

// Small or scaled-up print blurs a character apart into several bright shapes, joined by fainter
// pixels, whose facing sides meet no outline: a stroke dips below the brightness of ink where it
// bends or meets another. The fainter whole of which such a shape is part has the outline all
// round.
class FaintWholes {
public:
    FaintWholes(const Luma& luma, const std::vector<Shape>& wholes, Script script)
        : luma_(luma),
          script_(script),
          wholes_(wholes),
          width_(luma.rect().width()),
          wholeOfPixel_(width_ * luma.rect().height(), -1),
          verdicts_(wholes.size())
    {
        for (int index = 0; index < std::ssize(wholes); ++index) {
            for (const QPoint at : wholes[index].pixels)
                wholeOfPixel_[at.y() * width_ + at.x()] = index;
        }
    }

    bool isPartOfOutlined(const Shape& shape)
    {
        const QPoint at = shape.pixels.front();
        const int index = wholeOfPixel_[at.y() * width_ + at.x()];
        if (index < 0)
            return false;
        std::optional<bool>& verdict = verdicts_[index];
        if (!verdict)
            verdict = isOutlined(luma_, wholes_[index], script_);
        return *verdict;
    }

private:
    const Luma& luma_;
    Script script_;
    const std::vector<Shape>& wholes_;
    std::size_t width_;
    std::vector<int> wholeOfPixel_;
    std::vector<std::optional<bool>> verdicts_;
};

constexpr int kLeastStemSlenderness = 3;  // height to width
constexpr double kLeastPatchCore = 0.5;   // of a shape's pixels

// The middle of `values`, which are reordered.
template <typename Value>
Value medianOf(std::vector<Value>& values)
{
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

// The value below which `tenths` tenths of the values lie.
int quantileOf(std::vector<int> values, int tenths);

// The strips of picture just above and below a line, beyond the reach of its outline, each half
// as high as the line.
std::array<QRect, 2> stripsBeside(const QRect& line);

QRect boundsOf(const std::vector<Shape>& shapes);

// The share of a shape's pixels whose eight neighbours are in it too: small for a stroke, large for
// a patch.
double coreShareOf(const Shape& shape);

// How bright a stroke is along its middle: the median of its brightest pixel across it, row by row
// or column by column, whichever runs along it.
int ridgeOf(const Luma& luma, const Shape& shape);

// Where the letters of a line stand and how high the small ones reach: most of them sit on the
// baseline, and most of those reach the height of an x.
struct LineHeights {
    int top = 0;
    int xHeight = 0;
    int baseline = 0;
};

// How far the letters of a line stand above or below its baseline and x-height, by rounding.
int slackOf(const LineHeights& line);

// In small print, the lone stem of an i, an l or an I, a pixel or so wide, is far below the
// brightness of ink, blurred where the picture was scaled up or laid across two columns of pixels
// where it is sharp, and its core is no brighter than the picture seen between the outlines of two
// letters. But a stem is of one brightness all along, as the text is
// of one colour, and it stands on the baseline of its line and reaches at least as high as its
// small letters, and no higher than its tall ones. It is slender across most of its rows: the
// serifs of a capital I widen only its ends.
bool isLoneStem(const Luma& luma, const Shape& shape, const LineHeights& line);

// In small print, the full stop after a line's last letter is a dot of a pixel or two, dimmed
// below the brightness of ink, that stands apart from the letters by a gap as wide as theirs: it
// sits on the baseline, about as wide as it is high and no higher than half the small letters,
// within half a line's height of the end of the line's bounds.
bool isFullStopOf(const QRect& dot, const QRect& line, const LineHeights& heights);

}  // namespace vl::ink
