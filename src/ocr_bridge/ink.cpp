#include "ocr_bridge/ink.h"

#include "ocr_bridge/band_bitmap.h"
#include "ocr_bridge/colour_cut.h"
#include "ocr_bridge/cut_lines.h"
#include "ocr_bridge/descenders.h"
#include "ocr_bridge/faint_strokes.h"
#include "ocr_bridge/ink_ideographs.h"
#include "ocr_bridge/ink_pages.h"
#include "ocr_bridge/ink_rows.h"
#include "ocr_bridge/rings.h"
#include "ocr_bridge/row.h"
#include "ocr_bridge/rows_before_the_rim.h"
#include "ocr_bridge/shapes.h"
#include "ocr_bridge/specks.h"
#include "ocr_bridge/text_colour.h"
#include "ocr_bridge/textures.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <ranges>
#include <span>

namespace vl {
namespace {

using namespace ink;

constexpr int kFaint = 130;
// A box's plate over a bright picture lies no higher than a box of a third of its strength over
// white.
constexpr int kMostLevelOfAPlate = 160;
// A plate is grey or of a pale colour, of less than half the saturation of coloured text.
constexpr int kPalerShare = 2;
constexpr int kLeastPlateWidths = 2;  // of its height, for the box behind a line of two signs

// What was judged of a band's bright shapes as bright as ink: whether each has an outline all
// round, and which of those the picture rings. Judging them takes much of a busy band's time, and
// the ink of the band as it is asks the same again of the same shapes.
struct OutlineVerdicts {
    std::vector<bool> outlined;   // of each shape as bright as ink, in order
    std::vector<bool> byPicture;  // of each outlined one, in order
};

// Bright shapes with an outline all round, as text is, but for the walls of a maze ringed by their
// own ground. `verdicts`, where given, keeps what was judged.
std::vector<std::span<const QPoint>> inkLike(const Luma& luma, const std::vector<Shape>& bright,
                                             Script script, OutlineVerdicts* verdicts = nullptr)
{
    std::vector<const Shape*> outlined;
    std::vector<bool> isOutlinedShape;
    for (const Shape& shape : bright) {
        if (shape.peak < kLeastPeak)
            continue;
        isOutlinedShape.push_back(isOutlined(luma, shape, script));
        if (isOutlinedShape.back())
            outlined.push_back(&shape);
    }
    const std::vector<bool> byPicture = ringedByThePicture(luma, outlined, script);
    if (verdicts)
        *verdicts = {std::move(isOutlinedShape), byPicture};
    std::vector<std::span<const QPoint>> found;
    for (std::size_t index = 0; index < outlined.size(); ++index) {
        if (!byPicture[index])
            found.emplace_back(outlined[index]->pixels);
    }
    return found;
}

std::size_t pixelsOf(std::span<const std::span<const QPoint>> shapes)
{
    std::size_t pixels = 0;
    for (const auto shape : shapes)
        pixels += shape.size();
    return pixels;
}

// Over a ground of fine grain of one colour, as sunlit grass or leaves, every bright cell of it is
// ringed by the dark cells beside it and passes for outlined ink of its colour, and a thousand of
// them outweigh the thin strokes of white letters among them: the text was taken for green and its
// letters left out as off its colour. A cell of grain is smaller than any letter, across and down,
// and tells nothing of the text's colour. Not so for ideographs, whose thin strokes blur apart into
// pieces smaller than that, which are all there is of their colour.
std::vector<std::span<const QPoint>> letterSizedOf(std::vector<std::span<const QPoint>> shapes,
                                                   int width)
{
    const int least = int(kLeastLetterHeight * width);
    std::erase_if(shapes, [&](std::span<const QPoint> shape) {
        const auto [left, right] = std::ranges::minmax(shape | std::views::transform(&QPoint::x));
        const auto [top, bottom] = std::ranges::minmax(shape | std::views::transform(&QPoint::y));
        return std::max(right - left, bottom - top) + 1 < least;
    });
    return shapes;
}

// Each channel's excess over the mean of the three.
std::array<double, 3> excessOf(QRgb pixel)
{
    const double mean = (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0;
    return {qRed(pixel) - mean, qGreen(pixel) - mean, qBlue(pixel) - mean};
}

// Each pixel's brightness as a share of the text colour's own, so that text of any colour is as
// bright as white ink.
QImage judgedBy(const QImage& luma, int lightness)
{
    QImage judged(luma.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < luma.height(); ++y) {
        std::transform(luma.constScanLine(y), luma.constScanLine(y) + luma.width(),
                       judged.scanLine(y),
                       [&](uchar level) { return uchar(std::min(255, level * 255 / lightness)); });
    }
    return judged;
}

// How far a pixel lies from grey, as the text's `Chroma` does: each channel's excess over its
// brightness, scaled to the brightness of ink.
int saturationOf(QRgb pixel)
{
    const int level = lumaOf(pixel);
    const int most = std::max({std::abs(qRed(pixel) - level), std::abs(qGreen(pixel) - level),
                               std::abs(qBlue(pixel) - level)});
    return most * 255 / std::max(level, kBright);
}

// The boxes seen in a picture, kept with it so that no other image takes its cache key.
struct SeenBoxes {
    QImage picture;
    std::vector<QRect> boxes;
};

std::vector<SeenBoxes>& seenBoxes()
{
    thread_local std::vector<SeenBoxes> seen;
    return seen;
}

// As judgedBy, but a box's plate keeps its own brightness. A translucent box over a bright
// picture, as over a white bar, is lit to half the brightness of white, and orange or green
// strokes are little brighter: judged by their colour's brightness, the plate beside them reached
// the brightness of ink, and the strokes and the plate were one shape, left out as of another
// colour. Within a box whose edges are seen, a pixel as dim as a plate and far paler than the
// text, as grey is, is no brighter for the text's colour being dim. A box behind a line is wider
// than it is tall; the straight edges of a maze's cells over a band's height make none, and
// there the grey blur of white strokes judged by the cells' colour is no plate.
QImage judgedOnBoxes(const QImage& luma, int lightness, const QImage& colours, Chroma text)
{
    QImage judged = judgedBy(luma, lightness);
    if (groundFloorOf(luma))
        return judged;
    const std::vector<QRect> boxes = boxesSeenIn(luma);
    const int ofText = std::max({std::abs(text.red), std::abs(text.green), std::abs(text.blue)});
    if (boxes.empty() || ofText == 0)
        return judged;
    for (const QRect& box : boxes) {
        if (box.width() < kLeastPlateWidths * box.height())
            continue;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const uchar* levels = luma.constScanLine(y);
            const auto* pixels = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
            uchar* out = judged.scanLine(y);
            for (int x = box.left(); x <= box.right(); ++x) {
                if (levels[x] <= kMostLevelOfAPlate
                    && kPalerShare * saturationOf(pixels[x]) < ofText)
                    out[x] = levels[x];
            }
        }
    }
    return judged;
}

// Of `shapes`, those not judged the picture's.
void dropShapes(std::vector<Shape>& shapes, const std::vector<bool>& ofThePicture)
{
    std::vector<Shape> kept;
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        if (!ofThePicture[index])
            kept.push_back(std::move(shapes[index]));
    }
    shapes = std::move(kept);
}

// Of text white or judged by its own colour's brightness, as `isWhite` says; `faint` are the
// shapes of `luma` at kFaint. `verdicts`, where given, were judged of `shapes` in `luma` already.
InkPages inkOf(const Luma& luma, const QImage& picture, std::vector<Shape> shapes,
               std::vector<Shape> faint, Script script, bool isWhite,
               const OutlineVerdicts* verdicts = nullptr, Rim rim = Rim::Kept)
{
    const bool ideographs = script == Script::Ideographs;
    if (!ideographs) {
        if (std::optional<RowsBeforeTheRim> found = rowsFoundWithTheRim())
            return pagesAfterTheRim(luma, std::move(*found), isWhite, script, rim);
    }
    std::vector<Shape> dim;
    std::vector<QRect> unringed;  // bright shapes as bright as ink that no outline rings
    // Whether only the outlined shapes are kept, of which the picture's rings are known then.
    bool keepsOutlinedOnly = verdicts != nullptr;
    {
        FaintWholes wholes(luma, faint, script);
        const auto dimmer = std::ranges::stable_partition(
            shapes, [](const Shape& shape) { return shape.peak >= kLeastPeak; });
        std::ranges::move(dimmer, std::back_inserter(dim));
        shapes.erase(dimmer.begin(), dimmer.end());
        std::size_t index = 0;
        std::erase_if(shapes, [&](const Shape& shape) {
            if (verdicts && verdicts->outlined[index++])
                return false;
            if (!verdicts && isOutlined(luma, shape, script))
                return false;
            const bool isPart = wholes.isPartOfOutlined(shape);
            keepsOutlinedOnly = keepsOutlinedOnly && !isPart;
            if (!isPart)
                unringed.push_back(shape.bounds);
            return !isPart;
        });
    }
    if (keepsOutlinedOnly)
        dropShapes(shapes, verdicts->byPicture);
    else
        dropShapesRingedByThePicture(luma, shapes, script);
    if (ideographs)
        return ideographsOf(luma, picture, std::move(shapes), std::move(faint), isWhite);
    std::vector<Row> rows =
        rowsWithoutDimShapes(luma, std::move(shapes), DimStrokes::KeptWhereBlurred, script);
    dropPictureInsideLetters(rows);
    dropSliversBetweenWords(rows, faint);
    addBlurredStems(luma, rows, std::move(dim), faint, script);
    addLoneStems(luma, rows, faint);
    addCutDescenders(luma, rows, faint);
    addBrightSpecksToLoose(rows);
    addFaintStrokes(luma, rows, std::move(faint), script);
    dropTextureBesideLines(luma, rows, script);
    RowsBeforeTheRim found{std::move(rows), std::move(unringed)};
    keepRowsBeforeTheRim(found);
    return pagesAfterTheRim(luma, std::move(found), isWhite, script, rim);
}

// Whether a line in `luma` of the band `picture` may be set on a box, and where boxes are seen.
// A band that reads nothing is read again in other ways, each of which asks this of the same
// picture: whether it may hold boxes is kept for the picture last asked of on this thread, and
// its boxes are those seen in it while the band is read. An image's cache key is new whenever
// its pixels may have changed.
void holdBoxesOf(Luma& luma, const QImage& picture)
{
    struct Held {
        qint64 picture = 0;
        bool mayHoldBoxes = false;
    };
    thread_local Held held;
    if (picture.isNull() || held.picture != picture.cacheKey())
        held = {picture.cacheKey(), !groundFloorOf(picture)};
    luma.setMayHoldBoxes(held.mayHoldBoxes);
    if (held.mayHoldBoxes)
        luma.setBoxes(boxesSeenIn(picture));
}

// The pixels of `colours` off the colour `text` (`offColourPixels`). A band that reads nothing is
// read again in other ways, several of which ask this of the same colours with the same bounds:
// the answers for the band are kept until it is read. The colours are kept with them, so that no
// other image takes their cache key.
struct OffColourAsked {
    QImage colours;
    Chroma text;
    int least = 0;
    int strokeLevel = 0;
    int dimLeast = 0;
    std::vector<char> off;
};

std::vector<OffColourAsked>& askedOffColour()
{
    thread_local std::vector<OffColourAsked> asked;
    return asked;
}

std::vector<char> offColourOf(const QImage& colours, Chroma text, int least, int strokeLevel,
                              int dimLeast)
{
    std::vector<OffColourAsked>& asked = askedOffColour();
    const auto same = std::ranges::find_if(asked, [&](const OffColourAsked& each) {
        return each.colours.cacheKey() == colours.cacheKey() && each.text == text
               && each.least == least && each.strokeLevel == strokeLevel
               && each.dimLeast == dimLeast;
    });
    if (same != asked.end() && !colours.isNull())
        return same->off;
    std::vector<char> off = offColourPixels(colours, text, least, strokeLevel, dimLeast);
    asked.push_back({colours, text, least, strokeLevel, dimLeast, off});
    return off;
}

// The outlined ink of text of the colour `text`, of which `least` is the brightness of ink in
// `image` and `dark` that of its outline: the picture's own brightness where `least` is kBright.
// Text judged by that brightness is white where its shapes are white at heart, though its thin
// strokes took on the colour of a patch beside them. `picture` is the band's own luma, which
// `image` may judge by another brightness. `faint`, where given, are the shapes at kFaint of
// `image` judged with `dark` and no colour left out, found already. `strokeLevel` is how bright
// the strokes of coloured text are in `colours`, above which lies a paler ground.
InkPages inkOfColour(const QImage& image, const QImage& picture, std::vector<Shape> bright,
                     const QImage& colours, Chroma text, int least, int dark, Script script,
                     bool isWhiteAtHeart = false, std::optional<std::vector<Shape>> faint = {},
                     const OutlineVerdicts* verdicts = nullptr, int strokeLevel = 255,
                     Rim rim = Rim::Kept)
{
    const bool isWhite = (text == Chroma{} || isWhiteAtHeart) && least == kBright;
    std::vector<char> offColour =
        offColourOf(colours, text, least, isWhiteAtHeart ? 255 : strokeLevel, kFaint);
    if (offColour.empty()) {
        Luma luma(image, {}, dark);
        holdBoxesOf(luma, picture);
        std::vector<Shape> faintOfLuma = faint ? std::move(*faint) : shapesOf(luma, kFaint);
        return inkOf(luma, picture, std::move(bright), std::move(faintOfLuma), script, isWhite,
                     verdicts, rim);
    }
    Luma luma(image, std::move(offColour), dark, &colours);
    holdBoxesOf(luma, picture);
    std::erase_if(bright, [&](const Shape& shape) { return !isOfTextColour(luma, shape.pixels); });
    std::vector<Shape> faintOfLuma = shapesOf(luma, kFaint);
    return inkOf(luma, picture, std::move(bright), std::move(faintOfLuma), script, isWhite, nullptr,
                 rim);
}

// How dark the outline of strokes judged by their own brightness is, in the picture's levels: as
// dark as the outline of ink is beside the strokes' brightness. But the stem of a light face laid
// across two columns of pixels is far dimmer than its other strokes, and the outline round it is
// dimmed too, to just below a mid-grey ground. Over a plain ground, the outline reaches two thirds
// of the way up to what lies clearly under the ground's grain; all the way, the blur between the
// outlines of two words would stand as a speck of ink.
int outlineOfFaintStrokes(const QImage& image, int lightness)
{
    const int ofInk = kDark * lightness / 255;
    const int floor = groundFloorOf(image).value_or(ofInk);
    return floor > ofInk ? (ofInk + 2 * floor) / 3 : ofInk;
}

// The shapes among `shapes` outlined as ink in `peaks`, of a letter's size where they are letters.
std::vector<std::span<const QPoint>> lettersIn(const Luma& peaks, const std::vector<Shape>& shapes,
                                               Script script, int width)
{
    auto letters = inkLike(peaks, shapes, script);
    return script == Script::Letters ? letterSizedOf(std::move(letters), width) : letters;
}

// The bright outlined shapes of a band, found by brightness and by the brightest channel, and the
// colour of text that they tell.
struct OutlinedShapes {
    int dark = 0;
    Luma plain;
    std::vector<Shape> bright;
    OutlineVerdicts verdicts;
    std::vector<std::span<const QPoint>> byLuma;
    std::vector<Shape> channelShapes;
    std::vector<std::span<const QPoint>> byChannel;
    Chroma coloured;
    ColourShare share;

    OutlinedShapes(const QImage& image, const QImage& colours, Script script)
        : dark(outlineDarkOf(image)), plain(image, {}, dark)
    {
        holdBoxesOf(plain, image);
        bright = shapesOf(plain, kBright);
        byLuma = inkLike(plain, bright, script, &verdicts);
        const QImage channels = brightestChannelOf(colours);
        // The brightest channel of a grey band is its brightness, whose shapes are found already.
        channelShapes = channels == image ? bright : shapesOf(Luma(channels), kBright);
        byChannel = lettersIn(Luma(channels), channelShapes, script, image.width());
        // Deep text outlined in black is found in its brightest channel, pale text outlined in a
        // deep colour only with that colour dimmed: the one that finds more ink is kept.
        const QImage dimmedDeep = inkChannelOf(colours);
        if (dimmedDeep != channels) {
            std::vector<Shape> shapes = shapesOf(Luma(dimmedDeep), kBright);
            auto letters = lettersIn(Luma(dimmedDeep), shapes, script, image.width());
            if (pixelsOf(letters) > pixelsOf(byChannel)) {
                channelShapes = std::move(shapes);
                byChannel = std::move(letters);
            }
        }
        coloured = textColourOf(colours, byChannel);
        share = shareOf(colours, byChannel, coloured);
    }

    // Whether the text is judged by the brightness of its own colour, found by the brightest
    // channel, rather than by the picture's brightness.
    bool isOfTheirColour() const { return coloured != Chroma{} && share.pixels > pixelsOf(byLuma); }

    // The faint shapes of the band as it is, among which the ink of white text is found too.
    const std::vector<Shape>& faint() const
    {
        if (!faint_)
            faint_ = shapesOf(plain, kFaint);
        return *faint_;
    }
    // The faint shapes, where they were found already.
    std::optional<std::vector<Shape>> faintIfFound() const { return faint_; }

private:
    mutable std::optional<std::vector<Shape>> faint_;
};

// Outlined shapes kept with the pictures they were found in, whose pixels they point into.
struct FoundShapes {
    QImage image;
    QImage colours;
    Script script;
    std::shared_ptr<const OutlinedShapes> shapes;
};

std::vector<FoundShapes>& keptShapes()
{
    thread_local std::vector<FoundShapes> kept;
    return kept;
}

// The outlined shapes of `image` in `colours`. A band that reads nothing is read again in other
// ways, several of which start from the same shapes of the same picture: those of the last few
// pictures asked of on this thread are kept. An image's cache key is new whenever its pixels may
// have changed, and is never that of another image.
std::shared_ptr<const OutlinedShapes> outlinedShapesOf(const QImage& image, const QImage& colours,
                                                       Script script)
{
    constexpr std::size_t kPicturesKept = 3;
    std::vector<FoundShapes>& kept = keptShapes();
    const auto same = std::ranges::find_if(kept, [&](const FoundShapes& each) {
        return each.script == script && each.image.cacheKey() == image.cacheKey()
               && each.colours.cacheKey() == colours.cacheKey();
    });
    if (same != kept.end() && !image.isNull() && !colours.isNull()) {
        std::rotate(kept.begin(), same, std::next(same));
        return kept.front().shapes;
    }
    if (kept.size() == kPicturesKept)
        kept.pop_back();
    kept.insert(kept.begin(),
                {image, colours, script, std::make_shared<OutlinedShapes>(image, colours, script)});
    return kept.front().shapes;
}

// The bright shapes of `colours` in which its outlined shapes were found, in its brightest channel
// or with its deep colours dimmed; or those of its brightest channel, found now.
std::vector<Shape> brightChannelShapesOf(const QImage& colours)
{
    const auto found = std::ranges::find_if(keptShapes(), [&](const FoundShapes& each) {
        return each.colours.cacheKey() == colours.cacheKey();
    });
    if (found != keptShapes().end() && !colours.isNull())
        return found->shapes->channelShapes;
    return shapesOf(Luma(brightestChannelOf(colours)), kBright);
}

// The faint shapes of `image` with no colour left out, as found already for its outlined shapes,
// or found now.
std::vector<Shape> faintShapesOf(const QImage& image)
{
    const auto found = std::ranges::find_if(keptShapes(), [&](const FoundShapes& each) {
        return each.image.cacheKey() == image.cacheKey() && each.shapes->faintIfFound();
    });
    if (found != keptShapes().end() && !image.isNull())
        return *found->shapes->faintIfFound();
    return shapesOf(Luma(image), kFaint);
}

// The ink of text of a colour found by the brightest channel, judged by that colour's brightness.
InkPages inkJudgedByItsColour(const QImage& image, const QImage& colours, Chroma text,
                              const ColourShare& share, Script script, Rim rim)
{
    const QImage judged = judgedOnBoxes(image, share.lightness, colours, text);
    return inkOfColour(judged, image, shapesOf(Luma(judged), kBright), colours, text,
                       kBright * share.lightness / 255, kDark, script, false, {}, nullptr,
                       share.strokeLevel, rim);
}

}  // namespace

void forgetOutlinedShapes()
{
    keptShapes().clear();
    askedOffColour().clear();
    seenBoxes().clear();
    forgetRowsBeforeTheRim();
}

// A band that reads nothing is read again in other ways, several of which ask for the boxes of the
// same picture: its brightness, or the brightness its text is judged by.
std::vector<QRect> boxesSeenIn(const QImage& luma)
{
    if (luma.isNull())
        return boxesOf(luma);
    std::vector<SeenBoxes>& seen = seenBoxes();
    const auto same = std::ranges::find_if(
        seen, [&](const SeenBoxes& each) { return each.picture.cacheKey() == luma.cacheKey(); });
    if (same != seen.end())
        return same->boxes;
    seen.push_back({luma, boxesOf(luma)});
    return seen.back().boxes;
}

// The colour of the text is the one that most bright outlined shapes share. Coloured text is
// judged by the brightness of its own colour: cyan, green or pink are darker to the eye than ink
// must be, and blur dims orange below it. Found by their brightest channel, the outlined shapes of
// such a colour hold more pixels than all those found by brightness alone.
InkPages outlinedInk(const QImage& image, const QImage& colours, Script script, Rim rim)
{
    const RimFinding finding(image, colours, script, rim);
    const std::shared_ptr<const OutlinedShapes> shapes = outlinedShapesOf(image, colours, script);
    const OutlinedShapes& found = *shapes;
    if (found.isOfTheirColour())
        return inkJudgedByItsColour(image, colours, found.coloured, found.share, script, rim);
    const Luma& plain = found.plain;
    const auto& byLuma = found.byLuma;
    const int dark = found.dark;
    const std::vector<Shape>& faint = found.faint();
    // A face of hairlines, small, keeps only specks of its characters at the brightness of ink,
    // too few and too small to make a line: it is judged by its strokes' own brightness, as
    // coloured text is. So is a light face of letters scaled up from a small picture, whose
    // strokes blur whole below that brightness.
    {
        const int lightness = strokeLightnessOf(plain, faint, byLuma, script);
        if (lightness < kLeastPeak) {
            const QImage judged = judgedBy(image, lightness);
            const Chroma text = textColourOf(colours, byLuma);
            const std::vector<Shape> judgedBright = shapesOf(Luma(judged), kBright);
            const auto inkJudgedBy = [&](int outline) {
                return inkOfColour(judged, image, judgedBright, colours, text,
                                   kBright * lightness / 255,
                                   std::clamp(outline * 255 / lightness, kDark, kBright - 1),
                                   script, false, {}, nullptr, 255, rim);
            };
            // Over a plain ground darker than the outline of ink, nothing beside pale letters
            // without an outline is as bright as they are, and the ground is their outline
            // wherever it lies below their strokes: blur fills the counters of a light face's small
            // letters and the narrow gaps between them far above the ground, though well below the
            // strokes, and an e, an o or an a so filled would meet no outline and be lost. The
            // strokes of an ideograph lie closer still, and the blur between two of them, taken
            // for their outline, would part a dash or a dot from the line.
            const std::optional<int> floor = groundFloorOf(image);
            if (script == Script::Letters && floor && *floor < kDark * lightness / 255)
                return inkJudgedBy(dark);
            InkPages pages = inkJudgedBy(outlineOfFaintStrokes(image, lightness));
            // Text that casts a shadow and has no outline meets the ground on its other sides:
            // where it shows no line so, the ground is its outline, as it is for ink, if it lies
            // below the strokes.
            if (pages.empty() && dark < kBright * lightness / 255)
                pages = inkJudgedBy(dark);
            return pages;
        }
    }
    const Chroma text = textColourOf(colours, byLuma);
    const bool whiteAtHeart = isWhiteAtHeart(colours, byLuma);
    // White text has no level of its own colour above which a ground lies.
    const int strokeLevel =
        text == Chroma{} || whiteAtHeart ? 255 : shareOf(colours, byLuma, text).strokeLevel;
    return inkOfColour(image, image, found.bright, colours, text, kBright, dark, script,
                       whiteAtHeart, faint, &found.verdicts, strokeLevel, rim);
}

// Over a picture strewn with cells or grain as bright as ink, each ringed by the dark beside it,
// the cells outweigh the strokes of a line of letters and tell it the colour of the picture: the
// strokes of yellow letters over green grain were left out as off that colour, and nothing was
// read. Among pale cells of about the letters' brightness and a paler shade of their colour, the
// line kept its colour but was judged by brightness, as white text is, and the cells stood as ink
// beside it. The shapes of a letter's size alone tell the letters' colour there, and coloured
// letters are judged by the brightness of that colour. They do not always: over the coloured cells
// of a game of life beside a line of white letters on a box, the cells that clump to a letter's
// size outweigh the letters. So the band is read so only where its ink read nothing, and only
// where that is not how it was read.
std::optional<InkPages> outlinedInkOfLetters(const QImage& image, const QImage& colours)
{
    const std::shared_ptr<const OutlinedShapes> shapes =
        outlinedShapesOf(image, colours, Script::Letters);
    const OutlinedShapes& found = *shapes;
    const auto letters = letterSizedOf(found.byLuma, image.width());
    if (letters.empty())
        return std::nullopt;
    const Chroma text = textColourOf(colours, letters);
    if (text != Chroma{}) {
        if (found.isOfTheirColour() && isSameColour(text, found.coloured))
            return std::nullopt;
        const ColourShare share = shareOf(colours, letters, text);
        return inkJudgedByItsColour(image, colours, text, share, Script::Letters, Rim::Kept);
    }
    if (!found.isOfTheirColour() && textColourOf(colours, found.byLuma) == Chroma{})
        return std::nullopt;
    const bool whiteAtHeart = isWhiteAtHeart(colours, letters);
    return inkOfColour(image, image, found.bright, colours, text, kBright, found.dark,
                       Script::Letters, whiteAtHeart, found.faintIfFound(), &found.verdicts);
}

// Over a picture strewn with bright cells of one colour, each ringed by the dark beside it, as the
// yellow of a game of life, the cells outweigh a short line of white letters outlined among them,
// and tell the text their colour: the letters, a pale shade of it, stay ink, and so do the cells
// beside them ("Sure. gre"). Read as white text, the cells are off its colour and left out.
std::optional<InkPages> outlinedWhiteInkAmongColour(const QImage& image, const QImage& colours)
{
    const std::shared_ptr<const OutlinedShapes> shapes =
        outlinedShapesOf(image, colours, Script::Letters);
    const OutlinedShapes& found = *shapes;
    if (found.isOfTheirColour() || textColourOf(colours, found.byLuma) == Chroma{}
        || isWhiteAtHeart(colours, found.byLuma))
        return std::nullopt;
    return inkOfColour(image, image, found.bright, colours, Chroma{}, kBright, found.dark,
                       Script::Letters, false, found.faintIfFound());
}

namespace {

// The outlined shapes of a letter's size found by the brightest channel, and those found by
// brightness alone that lie in none of them. An outline of a strong colour at full strength, as red
// round yellow, is dark to the eye but bright in its own channel, where the letters and their
// outline make one shape: there the letters are outlined only by their brightness.
std::vector<std::span<const QPoint>> lettersOfEitherBrightness(const OutlinedShapes& shapes,
                                                               QSize size)
{
    std::vector<std::span<const QPoint>> letters = letterSizedOf(shapes.byChannel, size.width());
    std::vector<char> byChannel(std::size_t(size.width()) * size.height());
    for (const auto shape : letters) {
        for (const QPoint at : shape)
            byChannel[std::size_t(at.y()) * size.width() + at.x()] = 1;
    }
    for (const auto shape : letterSizedOf(shapes.byLuma, size.width())) {
        if (!byChannel[std::size_t(shape.front().y()) * size.width() + shape.front().x()])
            letters.push_back(shape);
    }
    return letters;
}

}  // namespace

// Learners' films often show two lines at once in two colours, the spoken line in white and its
// translation in yellow. The band is judged in one colour of text, and the other line's strokes are
// left out as off that colour. The outlined shapes of a letter's size, found by their brightest
// channel, are grouped by colour; where they tell no two lines, so are those found by brightness
// too, for the letters of a line outlined in a strong colour are found by brightness alone.
std::optional<int> cutBetweenColoursOf(const QImage& image, const QImage& colours, Script script)
{
    const std::shared_ptr<const OutlinedShapes> shapes = outlinedShapesOf(image, colours, script);
    const auto byChannel = letterSizedOf(shapes->byChannel, image.width());
    if (const std::optional<int> cut = cutBetweenColoursAmong(image, colours, byChannel))
        return cut;
    const auto either = lettersOfEitherBrightness(*shapes, image.size());
    if (either.size() == byChannel.size())
        return std::nullopt;
    return cutBetweenColoursAmong(image, colours, either);
}

// Over cells as bright as ink and as large as its strokes, as those of a cellular automaton, a
// line of coloured letters on a translucent box is never outlined: the box over the bright cells
// is nearly as bright as cyan or pink, and the letters' edges meet it as a picture's edges meet
// one another. Its hue alone parts it from white, grey and black cells.
std::optional<QImage> textHueOf(const QImage& image, const QImage& colours)
{
    const std::vector<Shape> shapes = brightChannelShapesOf(colours);
    std::vector<std::span<const QPoint>> letters;
    for (const Shape& shape : shapes) {
        const std::span<const QPoint> pixels(shape.pixels);
        if (textColourOf(colours, std::span(&pixels, 1)) != Chroma{})
            letters.emplace_back(shape.pixels);
    }
    letters = letterSizedOf(std::move(letters), image.width());
    const Chroma text = textColourOf(colours, letters);
    if (text == Chroma{})
        return std::nullopt;
    // The text's own excess of each channel over their mean, and its brightness, over the pixels
    // of its shapes.
    std::array<double, 3> hue{};
    double lightness = 0;
    std::size_t count = 0;
    for (const auto shape : letters) {
        for (const QPoint at : shape) {
            const std::array<double, 3> excess = excessOf(colours.pixel(at));
            for (std::size_t channel = 0; channel < hue.size(); ++channel)
                hue[channel] += excess[channel];
            lightness += image.constScanLine(at.y())[at.x()];
            ++count;
        }
    }
    const double strength = std::inner_product(hue.begin(), hue.end(), hue.begin(), 0.0);
    if (count == 0 || strength == 0)
        return std::nullopt;
    const double full = strength / double(count);
    lightness = std::max(1.0, lightness / double(count));
    QImage shares(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        const uchar* levels = image.constScanLine(y);
        uchar* out = shares.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const std::array<double, 3> excess = excessOf(row[x]);
            const double along = std::inner_product(excess.begin(), excess.end(), hue.begin(), 0.0);
            // Colour is kept at half the resolution of brightness: the narrow gaps between the
            // stems of an m share the strokes' hue, but not their brightness.
            const double lit = std::min(1.0, levels[x] / lightness);
            out[x] = uchar(std::clamp(255.0 * along / full * lit, 0.0, 255.0));
        }
    }
    return shares;
}

// Among outlined scenery, the white core of white ideographs holds their line, and their thinner
// strokes, which blur keeps below white, grow out of it as they grow out of outlined ink. Over a
// patch of another colour nearly as bright, as a line with a shadow runs on into, the patch beside
// a stroke is no part of it: drawn, it would thicken each stroke into the next. Elsewhere the
// picture beside a stroke keeps thin strokes joined, and a speck of scenery drawn without it reads
// as a character.
InkPages whiteInk(const QImage& image, Script script, const QImage& patchColours)
{
    const Luma luma(image);
    // Over a picture much of which is nearly as white, the text is what stands above its white,
    // and the picture as bright as that is paper.
    std::optional<int> pictureWhite = pictureWhiteOf(image);
    if (pictureWhite < kWhite)
        pictureWhite.reset();
    const int white = pictureWhite ? *pictureWhite + 1 : kWhite;
    if (script == Script::Ideographs) {
        const std::vector<Row> rows =
            rowsOfIdeographs(luma, shapesOf(luma, white), faintShapesOf(image), false);
        if (patchColours.isNull())
            return pagesOf(luma, rows, pictureWhite.value_or(0));
        return pagesOf(Luma(image, offColourPixels(patchColours, {}, kFaint)), rows, 0,
                       Edges::OfTextColour);
    }
    return pagesOf(luma, rowsWithoutDimShapes(luma, shapesOf(luma, white), DimStrokes::Dropped),
                   pictureWhite.value_or(kBright));
}

InkPage plainInk(const QImage& image)
{
    InkPage page = blankPageFor(image.rect());
    std::int64_t light = 0;
    for (int y = 0; y < image.height(); ++y) {
        const std::span row(image.constScanLine(y), image.width());
        light += std::ranges::count_if(row, [](uchar level) { return level >= 128; });
    }
    const bool onDark = 2 * light < std::int64_t{image.width()} * image.height();
    for (int y = 0; y < image.height(); ++y) {
        std::transform(image.constScanLine(y), image.constScanLine(y) + image.width(),
                       page.pixels.scanLine(y + kPagePadding) + kPagePadding,
                       [onDark](uchar level) { return onDark ? 255 - level : level; });
    }
    return page;
}

}  // namespace vl
