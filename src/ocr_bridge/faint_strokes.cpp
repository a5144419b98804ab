#include "ocr_bridge/faint_strokes.h"

#include "ocr_bridge/blur.h"
#include "ocr_bridge/ellipses.h"
#include "ocr_bridge/shapes.h"
#include "ocr_bridge/stops_of_ideographs.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <span>

namespace vl::ink {
namespace {

constexpr int kLeastStemPeak = 190;  // of a stem blurred thinner than ink can show

// Scaled up, a face of thin strokes blurs whole round letters, as e and c, below the brightness
// of ink, and each is found only as a faint shape outlined on its own. Where its strokes are two
// or three pixels wide, a few pixels along their middle have a core, and the shape a body as dim
// as they. The picture seen between the outlines of letters is a patch, mostly core, and seldom
// stands as a letter does: on the baseline, or below it, reaching up to the small letters' height
// or to the top of the tall ones.
bool isBlurredLetter(const Shape& shape, const LineHeights& line)
{
    const QRect& bounds = shape.bounds;
    const int slack = slackOf(line);
    return coreShareOf(shape) < kLeastPatchCore && bounds.bottom() >= line.baseline - slack
           && bounds.top() <= line.xHeight + slack && bounds.top() >= line.top - slack;
}

// Whether the row's ink stands on either side of `part` within a character's width: the shapes
// around it there are the line's own, and so is it.
bool liesBetweenInk(const Row& row, const QRect& part)
{
    const int height = row.bounds.height();
    const auto within = [&](const Shape& shape, int side) {
        const int gap =
            side < 0 ? part.left() - shape.bounds.right() : shape.bounds.left() - part.right();
        return gap > 0 && gap <= height && shape.bounds.top() <= part.bottom()
               && part.top() <= shape.bounds.bottom();
    };
    return std::ranges::any_of(row.shapes, [&](const Shape& shape) { return within(shape, -1); })
           && std::ranges::any_of(row.shapes, [&](const Shape& shape) { return within(shape, 1); });
}

// Which pixels of `luma` the shapes are.
std::vector<char> maskOf(const Luma& luma, std::span<const std::span<const QPoint>> shapes)
{
    const std::size_t width = luma.rect().width();
    std::vector<char> mask(width * luma.rect().height(), 0);
    for (const auto shape : shapes) {
        for (const QPoint at : shape)
            mask[at.y() * width + at.x()] = 1;
    }
    return mask;
}

}  // namespace

// Over a bright picture, as sunlit leaves, the thin strokes of small white ideographs outlined by a
// single pixel blur to nearly the brightness of ink once scaled up, and a bar of them two or three
// pixels thick keeps a body of its own, parted by its outline from the knots of its character. The
// picture seen between the outlines of two strokes has a body too: over a ground that is bright
// nearly everywhere it is of the picture's colour, or dimmer than ink inside; where the picture
// has dark parts, as bright cells or a maze on a dark ground, it may be as white as a stroke, and
// is taken for none.
bool isOverBrightGround(const Luma& luma, const QRect& line)
{
    constexpr int kLeastGround = 130;  // as bright as a faint stroke, or brighter
    constexpr int kDarkerTenths = 2;   // of the picture beside the line, at most
    std::vector<int> levels;
    for (const QRect& strip : stripsBeside(line)) {
        const QRect within = strip & luma.rect();
        for (int y = within.top(); y <= within.bottom(); ++y) {
            const uchar* levelsHere = luma.scanLine(y);
            levels.insert(levels.end(), levelsHere + within.left(),
                          levelsHere + within.right() + 1);
        }
    }
    return !levels.empty() && quantileOf(std::move(levels), kDarkerTenths) >= kLeastGround;
}

namespace {

bool isBrightStrokeOfTextColour(const Luma& luma, const Shape& shape)
{
    return shape.body && *shape.body >= kBright
           && std::ranges::none_of(shape.pixels, [&](QPoint at) { return luma.isOffColour(at); });
}

}  // namespace

// Between the outlines of two words, a bright picture can show a sliver of itself, which joins the
// line as a shape of its own, and Tesseract reads it as a letter ("likesrain"). It stands upright
// in the gap, a letter's gap or less from a letter on either side, but neither on the baseline nor
// as high as the small letters, and alone in the fainter picture round it, which is left out too. A
// stroke that blur parted from its letter reaches the baseline or the small letters' height, or is
// joined to the rest of its letter by fainter ink, and a mark between them, as a colon's dot or a
// hyphen's bar, sits at the small letters' height or lies flat.
void dropSliversBetweenWords(std::vector<Row>& rows, std::vector<Shape>& faint)
{
    constexpr double kMostSliverToLetter = 0.45;  // of the height of the line's tall letters
    constexpr int kMostFaintRim = 2;
    const auto wholeOf = [&](const Shape& shape) {
        const QRect rim =
            shape.bounds.adjusted(-kMostFaintRim, -kMostFaintRim, kMostFaintRim, kMostFaintRim);
        return std::ranges::find_if(faint, [&](const Shape& whole) {
            return whole.bounds.contains(shape.bounds) && rim.contains(whole.bounds);
        });
    };
    for (Row& row : rows) {
        const std::optional<LineHeights> line = heightsOf(row);
        if (!line)
            continue;
        std::vector<int> heights;
        for (const Shape& shape : row.shapes)
            heights.push_back(shape.bounds.height());
        const double most = kMostSliverToLetter * quantileOf(heights, 9);
        const int slack = slackOf(*line);
        std::vector<QRect> letters;
        for (const Shape& shape : row.shapes) {
            if (std::abs(shape.bounds.bottom() - line->baseline) <= slack
                && shape.bounds.top() <= line->xHeight + slack)
                letters.push_back(shape.bounds);
        }
        const int reach = (line->baseline - line->top) / 2;
        const auto hasLetterBeside = [&](const QRect& bounds, int side) {
            return std::ranges::any_of(letters, [&](const QRect& letter) {
                const int gap =
                    side < 0 ? bounds.left() - letter.right() : letter.left() - bounds.right();
                return gap > 0 && gap <= reach;
            });
        };
        std::erase_if(row.shapes, [&](const Shape& shape) {
            const QRect& bounds = shape.bounds;
            if (bounds.height() >= most || bounds.height() <= bounds.width()
                || bounds.bottom() >= line->baseline - slack
                || bounds.top() <= line->xHeight + slack || !hasLetterBeside(bounds, -1)
                || !hasLetterBeside(bounds, 1))
                return false;
            const auto whole = wholeOf(shape);
            if (whole == faint.end())
                return false;
            faint.erase(whole);
            return true;
        });
        row.bounds = boundsOf(row.shapes);
    }
    std::erase_if(rows, [](const Row& row) { return row.shapes.empty(); });
}

// Lone stems of a line, which its faint shapes hold, blurred by scaling or laid across two columns
// of pixels in sharp print: they join the line as its ink, one beside the other, as in "ill", and
// are taken from `faint`. As with the brighter stems, one may stand a letter beyond the line's
// ends. A picture of flat patches can show a sliver of one as even between the outlines of two
// words: the line keeps where the stems are, as it does for the faint shapes that join it on their
// own.
void addLoneStems(const Luma& luma, std::vector<Row>& rows, std::vector<Shape>& faint)
{
    std::vector<std::optional<LineHeights>> lines;
    for (const Row& row : rows)
        lines.push_back(heightsOf(row));
    const std::size_t width = luma.rect().width();
    const std::vector<int> rowOfPixel = rowOfEachPixel(luma, rows);
    std::vector<bool> taken(faint.size());
    std::vector<std::size_t> candidates;
    for (std::size_t index = 0; index < faint.size(); ++index) {
        const Shape& shape = faint[index];
        if (std::ranges::none_of(
                shape.pixels, [&](QPoint at) { return rowOfPixel[at.y() * width + at.x()] >= 0; }))
            candidates.push_back(index);
    }
    for (bool grown = true; grown;) {
        grown = false;
        for (const std::size_t candidate : candidates) {
            Shape& shape = faint[candidate];
            for (std::size_t index = 0; index < rows.size() && !taken[candidate]; ++index) {
                Row& row = rows[index];
                const int height = row.bounds.height();
                const QRect reach = reachOf(row.bounds).adjusted(-height, 0, height, 0);
                if (lines[index] && reach.contains(shape.bounds)
                    && isLoneStem(luma, shape, *lines[index])
                    && isOutlined(luma, shape, Script::Letters)) {
                    row.loose.push_back(shape.bounds);
                    row.bounds |= shape.bounds;
                    row.shapes.push_back(std::move(shape));
                    taken[candidate] = grown = true;
                }
            }
        }
        std::erase_if(candidates, [&](std::size_t candidate) { return taken[candidate]; });
    }
    std::vector<Shape> left;
    for (std::size_t index = 0; index < faint.size(); ++index) {
        if (!taken[index])
            left.push_back(std::move(faint[index]));
    }
    faint = std::move(left);
}

namespace {

// Whether the ground a few pixels about `box` is dark on the most of its way round.
bool liesOnADarkGround(const Luma& luma, const QRect& box)
{
    constexpr int kMargin = 3;
    const QRect around = box.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (!luma.rect().contains(around))
        return false;
    int dark = 0;
    int all = 0;
    const auto count = [&](QPoint at) {
        ++all;
        dark += luma.at(at) < kDark ? 1 : 0;
    };
    for (int x = around.left(); x <= around.right(); ++x) {
        count({x, around.top()});
        count({x, around.bottom()});
    }
    for (int y = around.top() + 1; y < around.bottom(); ++y) {
        count({around.left(), y});
        count({around.right(), y});
    }
    return 4 * dark >= 3 * all;
}

}  // namespace

// Small or far print blurs its thin strokes below the brightness of ink: the fainter shapes that
// grow out of the ink within its line are ink too, and so are thin ones outlined on their own
// there, where blur softens the line's edges or the strokes are those of letters. A faint patch
// with a body is the picture between the outlines of strokes, but for a whole letter of thin
// strokes that blur dimmed, and a white stroke of an ideograph over a bright picture. Beside
// ideographs, a detailed picture strews faint specks of its own, which Tesseract reads as strokes
// of the character they touch: a faint shape apart from the ink of sharp ones is such a speck, and
// so is one that grows only out of a bright speck let in beside them, for the strokes of a
// character are joined to a shape of a character's size. Where the picture beside a line shows
// faint shapes of its own, those that joined it on their own may be specks of it seen between the
// outlines of letters: the line keeps where they are. Ideographs take in no thin shape on its own
// without `takesStrokesApart`, and mark those they take.
void addFaintStrokes(const Luma& luma, std::vector<Row>& rows, std::vector<Shape> faint,
                     Script script, bool takesStrokesApart)
{
    constexpr std::size_t kLeastSpeckPixels = 4;
    constexpr int kLeastSpecksBeside = 3;
    const bool ideographs = script == Script::Ideographs;
    const std::size_t width = luma.rect().width();
    const std::vector<int> rowOfPixel =
        rowOfEachPixel(luma, rows, ideographs ? int(kLeastLetterHeight * luma.rect().width()) : 0);
    std::vector<bool> takesApart(rows.size(), !ideographs);
    if (ideographs && takesStrokesApart)
        takesApart = blurredRowsOf(luma, rows);
    std::vector<std::optional<LineHeights>> lines;
    std::vector<bool> blurred;
    std::vector<bool> overBrightGround;
    for (const Row& row : rows) {
        lines.push_back(ideographs ? std::nullopt : heightsOf(row));
        blurred.push_back(lines.back() && isBlurred(luma, row));
        overBrightGround.push_back(ideographs && isOverBrightGround(luma, row.bounds));
    }
    // The lines as their ink found them. A line grows by each stroke it takes in, and its reach
    // with it: where two lines of ideographs lie close, as a Ming face's do at 480 lines, the first
    // would grow stroke by stroke into the hairlines of the next, and take them from it. What lies
    // across the middle of another such line's ink, and beside none of this line's, is that
    // line's. Lines of letters are left as they were: over a maze of walls as bright as they, so
    // judged, the second of two lines took in other specks of the walls and read worse.
    std::vector<QRect> ofInk;
    for (const Row& row : rows)
        ofInk.push_back(row.bounds);
    // A stop lies after the line's last character, but before a closing quote, which stands high
    // in a cell of its own, and which a sharp line took in already: of its ink, only shapes that
    // reach down into the lower half of it tell where its characters end. A blurred line's
    // characters break into pieces at every height, and its stop is sought beyond all of them.
    std::vector<QRect> ofCharacters;
    for (const Row& row : rows) {
        QRect characters;
        for (const Shape& shape : row.shapes) {
            if (2 * (shape.bounds.bottom() - row.bounds.top()) >= row.bounds.height())
                characters |= shape.bounds;
        }
        ofCharacters.push_back(characters.isEmpty()
                                   ? row.bounds
                                   : QRect(QPoint(row.bounds.left(), row.bounds.top()),
                                           QPoint(characters.right(), row.bounds.bottom())));
    }
    const auto isAmongOtherInk = [&](const Row& row, const QRect& shape) {
        const int middle = shape.center().y();
        const auto holds = [&](const QRect& line) {
            return line.top() <= middle && middle <= line.bottom();
        };
        const std::size_t own = &row - rows.data();
        if (holds(ofInk[own]))
            return false;
        for (std::size_t index = 0; index < ofInk.size(); ++index) {
            if (index != own && holds(ofInk[index]))
                return true;
        }
        return false;
    };
    std::vector<QRect> left;
    std::vector<std::vector<Shape>> stops(rows.size());
    std::vector<std::vector<Shape>> ringsOfStops(rows.size());
    std::vector<std::vector<Shape>> pointsAfter(rows.size());
    for (Shape& shape : faint) {
        const auto seeded = std::ranges::find_if(
            shape.pixels, [&](QPoint at) { return rowOfPixel[at.y() * width + at.x()] >= 0; });
        const auto inside = [&](const Row& row) {
            return reachOf(row.bounds, script).contains(shape.bounds)
                   && !(ideographs && isAmongOtherInk(row, shape.bounds));
        };
        // Beyond the ends of the line, a shape on its own is a stroke only if it is as tall as a
        // character's strokes are, and not a speck of the picture beside it.
        const auto isStrokeBeyondTheEnds = [&](const Row& row) {
            return reachOf(row.bounds).contains(shape.bounds)
                   || 2 * shape.bounds.height() >= row.bounds.height();
        };
        // The bright ink of a small character of thin strokes may be only the knots of its
        // strokes, lower than the character: alone, as a reply, it makes a row far shorter than
        // the line, which holds only the character and perhaps its mark. A shape that grows out
        // of that ink is the character's where the line stays about as tall as a character is
        // wide, and no more than twice as tall as the knots.
        const auto isOfALoneCharacter = [&](const Row& row) {
            const QRect both = row.bounds | shape.bounds;
            return ideographs && both.height() <= both.width() && both.width() <= 2 * both.height()
                   && both.height() <= 2 * row.bounds.height();
        };
        // Blur may dim a whole character of many thin strokes at an end of a blurred line below
        // the brightness of ink, where no outline rings it, but a soft shadow on one side at
        // most: "二楼的灯一直亮着。" lost its 着 with its stop. Such a character stands just beside
        // the line, nearly as tall as its characters, and as wide as a third of one or more.
        const auto isFaintCharacterAtAnEnd = [&](const Row& row) {
            const QRect& box = shape.bounds;
            const QRect& line = row.bounds;
            const int height = line.height();
            const int gap =
                box.left() > line.right() ? box.left() - line.right() : line.left() - box.right();
            return ideographs && gap > 0 && 2 * gap <= height && 4 * box.height() >= 3 * height
                   && 3 * box.width() >= height && 2 * box.width() <= 3 * height
                   && box.top() >= line.top() - height / 4
                   && box.bottom() <= line.bottom() + height / 4;
        };
        Row* row = nullptr;
        const bool apart = seeded == shape.pixels.end();
        if (!apart) {
            row = &rows[rowOfPixel[seeded->y() * width + seeded->x()]];
        } else if (const auto found = std::ranges::find_if(rows, inside); found != rows.end()) {
            const std::size_t index = found - rows.begin();
            const bool isStroke =
                !shape.body || (blurred[index] && isBlurredLetter(shape, *lines[index]))
                || (overBrightGround[index] && isBrightStrokeOfTextColour(luma, shape));
            row = takesApart[index] && isStroke && isOutlined(luma, shape, script) ? &*found
                                                                                   : nullptr;
        }
        Row* endedOn = nullptr;
        for (std::size_t index = 0; apart && !row && index < rows.size(); ++index) {
            if (takesApart[index] && isFaintCharacterAtAnEnd(rows[index]))
                endedOn = &rows[index];
        }
        const auto endedBy = [&] {
            for (std::size_t index = 0; index < rows.size(); ++index) {
                if (lines[index] && isFullStopOf(shape.bounds, rows[index].bounds, *lines[index]))
                    return index;
            }
            return rows.size();
        };
        // The full stop of a blurred line of ideographs breaks into specks: see isStopOfIdeographs.
        // So does that of a sharp line scaled down from a wide picture, whose characters keep the
        // brightness of ink but whose ring of a pixel's width dims below it. A ring blurred whole
        // with a soft shadow has no dark about it but its hole; over a dark ground, where nothing
        // of the picture is as bright, it is told by its shape alone.
        const auto ringAfter = [&] {
            for (std::size_t index = 0; index < rows.size(); ++index) {
                const QRect& line = takesApart[index] ? rows[index].bounds : ofCharacters[index];
                if (ideographs && liesWhereAStopOfIdeographsDoes(shape.bounds, line)
                    && (isOutlined(luma, shape, script)
                        || (liesOnADarkGround(luma, shape.bounds)
                            && isWholeRingOfAStop(luma, std::span(&shape, 1), rows[index].bounds))))
                    return index;
            }
            return rows.size();
        };
        // The points of an ellipsis that ends a blurred line, faint as its stop's ring would be,
        // lie in the two cells after its last character.
        const auto pointAfter = [&] {
            for (std::size_t index = 0; index < rows.size(); ++index) {
                const QRect& line = ofCharacters[index];
                const QRect& point = shape.bounds;
                if (ideographs && takesApart[index] && point.left() > line.right()
                    && point.left() - line.right() <= 3 * line.height()
                    && 4 * std::max(point.width(), point.height()) <= line.height()
                    && point.top() >= line.top() && point.bottom() <= line.bottom())
                    return index;
            }
            return rows.size();
        };
        std::size_t ended = rows.size();
        if (row && (inside(*row) || (!apart && isOfALoneCharacter(*row)))
            && (!apart || isStrokeBeyondTheEnds(*row))) {
            if (apart)
                row->loose.push_back(shape.bounds);
            shape.joinedApart = apart && ideographs;
            row->bounds |= shape.bounds;
            row->shapes.push_back(std::move(shape));
        } else if (endedOn) {
            endedOn->bounds |= shape.bounds;
            endedOn->shapes.push_back(std::move(shape));
        } else if (apart && (ended = endedBy()) < rows.size() && isOutlined(luma, shape, script)) {
            stops[ended].push_back(std::move(shape));
        } else if (apart && (ended = ringAfter()) < rows.size()) {
            // Beside a sharp line, they count among the specks beside it too, as dots would.
            if (!takesApart[ended] && shape.pixels.size() >= kLeastSpeckPixels)
                left.push_back(shape.bounds);
            ringsOfStops[ended].push_back(std::move(shape));
        } else if (apart && (ended = pointAfter()) < rows.size()) {
            pointsAfter[ended].push_back(std::move(shape));
        } else if (apart && shape.pixels.size() >= kLeastSpeckPixels) {
            left.push_back(shape.bounds);
        }
    }
    // The ring of a line of ideographs is told by its shape, which the picture's specks seldom
    // make, not by the specks beside the line: its thin strokes that blur broke up are among them.
    // Beside a sharp line, whose strokes blur breaks up nowhere, only a ring that goes all round
    // the dark in its middle is taken: a few specks of the picture may lie in three quarters.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (takesApart[index] ? isStopOfIdeographs(ringsOfStops[index], rows[index].bounds)
                              : isWholeRingOfAStop(luma, ringsOfStops[index], rows[index].bounds))
            rows[index].stopOfIdeographs = std::move(ringsOfStops[index]);
    }
    // Specks taken for a stop's ring that make none may be the first points of an ellipsis.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        Row& row = rows[index];
        if (!row.stopOfIdeographs.empty() || pointsAfter[index].empty())
            continue;
        std::vector<Shape> points = std::move(ringsOfStops[index]);
        std::ranges::move(pointsAfter[index], std::back_inserter(points));
        std::ranges::sort(points, {}, [](const Shape& point) { return point.bounds.left(); });
        std::vector<QRect> boxes;
        for (const Shape& point : points)
            boxes.push_back(point.bounds);
        if (!arePointsOfAnEllipsis(boxes, ofCharacters[index]))
            continue;
        for (Shape& point : points) {
            row.bounds |= point.bounds;
            row.shapes.push_back(std::move(point));
        }
    }
    // Over a picture that shows such dots of its own, the line is left without a full stop.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        Row& row = rows[index];
        const int height = row.bounds.height();
        const QRect beside = row.bounds.adjusted(-height, -height, height, height);
        const auto isBeside = [&](const QRect& shape) {
            return beside.intersects(shape) && !row.bounds.intersects(shape);
        };
        if (std::ranges::count_if(left, isBeside) >= kLeastSpecksBeside)
            continue;
        row.loose.clear();
        for (Shape& stop : stops[index]) {
            row.bounds |= stop.bounds;
            row.shapes.push_back(std::move(stop));
        }
    }
}

// The horizontal strokes of small ideographs are a pixel or two thin, and blur keeps them far
// below the brightness of the upright ones: whatever is lighter than the outline and grows out of
// a character's ink within its line is part of it. The flat stroke of 一 in a Ming face keeps only
// the wedge at its right end at the brightness of ink, and at the start of a line reaches out of
// the line's ink by most of a character: a flat bar, low beside the line's height, that grows out
// of the ink reaches as far as a character before the line. What grows so far beyond the end of a
// line is the picture beside it, as sparkle is.
void addDimStrokes(const Luma& luma, std::vector<Row>& rows, std::vector<Shape>& dim)
{
    constexpr int kFlatness = 3;  // of a bar's length to its height, and of a line's height to it
    const std::size_t width = luma.rect().width();
    const std::vector<int> rowOfPixel = rowOfEachPixel(luma, rows);
    std::erase_if(dim, [&](Shape& shape) {
        const auto seeded = std::ranges::find_if(
            shape.pixels, [&](QPoint at) { return rowOfPixel[at.y() * width + at.x()] >= 0; });
        if (seeded == shape.pixels.end())
            return false;
        Row& row = rows[rowOfPixel[seeded->y() * width + seeded->x()]];
        const QRect& bar = shape.bounds;
        QRect reach = reachOf(row.bounds);
        if (kFlatness * bar.height() <= bar.width()
            && kFlatness * bar.height() <= row.bounds.height())
            reach.setLeft(reachOf(row.bounds, Script::Ideographs).left());
        if (!reach.contains(bar))
            return false;
        row.bounds |= bar;
        row.shapes.push_back(std::move(shape));
        return true;
    });
}

// In a face of hairlines a character of flat strokes alone, as 一, 二 or 三, blurs into bars far
// below the brightness of ink, each outlined on its own and grown out of nothing brighter, so no
// shape of the line holds it, and the line loses it whole. A bar outlined all round, lying flat
// within the line's height, at least a third of a character long, that reaches into the line's
// reach and no further than a character beyond it, is such a stroke. So, in small print, is a whole
// character of thin strokes, or the thin half of one, as 寸 of 过: its dim whole, outlined all
// round, at least half a character high and wide and mostly stroke, not patch. At 720 lines the
// upright strokes of a thin face are a pixel wide, and the rasteriser lays some across two columns
// of pixels, neither as bright as ink: one that stands alone in its character, as the middle of 小,
// the stem of 个 or a bar of 刂, is lost so too, unless its slender dim whole, mostly stroke and
// outlined all round, at least half a character high, is taken. Any of these is taken as
// strokes apart from the line's ink are, where the line is blurred by scaling or where the line's
// ink stands on both sides of it within a character's width, and marked as they are.
void addHairlineBars(const Luma& luma, std::vector<Row>& rows, std::vector<Shape> dim,
                     const std::vector<bool>& takesApart)
{
    constexpr int kFlatness = 4;  // of a bar's length to its height, at least
    const std::size_t width = luma.rect().width();
    const std::vector<int> rowOfPixel = rowOfEachPixel(luma, rows);
    for (Shape& shape : dim) {
        const QRect& bar = shape.bounds;
        if (std::ranges::any_of(
                shape.pixels, [&](QPoint at) { return rowOfPixel[at.y() * width + at.x()] >= 0; }))
            continue;
        const bool isFlat = kFlatness * bar.height() <= bar.width();
        const bool isStrokes = coreShareOf(shape) < kLeastPatchCore;
        const bool isUpright = isStrokes && bar.height() >= kLeastStemSlenderness * bar.width();
        const auto holds = [&](const Row& row) {
            const int height = row.bounds.height();
            const QRect reach = reachOf(row.bounds, Script::Ideographs);
            const bool isCharacter =
                isStrokes && 2 * bar.width() >= height && 2 * bar.height() >= height;
            return (isCharacter
                    || (isFlat && 3 * bar.width() >= height && kFlatness * bar.height() <= height)
                    || (isUpright && 2 * bar.height() >= height))
                   && bar.top() >= reach.top() && bar.bottom() <= reach.bottom()
                   && bar.right() >= reach.left() && bar.left() <= reach.right()
                   && bar.left() >= reach.left() - height && bar.right() <= reach.right() + height;
        };
        const auto found = std::ranges::find_if(rows, holds);
        if (found == rows.end()
            || !(takesApart[found - rows.begin()] || liesBetweenInk(*found, bar))
            || !isOutlined(luma, shape, Script::Ideographs))
            continue;
        found->loose.push_back(bar);
        found->bounds |= bar;
        shape.joinedApart = true;
        found->shapes.push_back(std::move(shape));
    }
}

namespace {

// An apostrophe or a quote is a small upright mark that hangs from the top of its line, beside a
// letter. Scaled up from a small picture, its blur keeps it below the brightness of ink, as it
// does a stem, and "I'm" is read as "I m".
bool isHangingMark(const Row& row, const QRect& mark)
{
    constexpr int kMostShareOfTheLine = 3;  // a third of its height
    constexpr int kHighestTop = 6;          // within a sixth of the line's height from its top
    const int height = row.bounds.height();
    const auto isBeside = [&](const Shape& letter) {
        const int gap =
            std::max(letter.bounds.left() - mark.right(), mark.left() - letter.bounds.right());
        return 3 * letter.bounds.height() >= height && 2 * gap <= height;
    };
    return mark.height() >= mark.width() && kMostShareOfTheLine * mark.height() <= height
           && kHighestTop * (mark.top() - row.bounds.top()) <= height
           && 2 * (mark.bottom() - row.bounds.top()) <= height
           && std::ranges::any_of(row.shapes, isBeside);
}

// In a sharp line, blur dims no mark, and a dim one hanging so may be a speck of the picture. But a
// thin face's apostrophe, a pixel wide in a small picture, stays below the brightness of ink
// however sharp the letters about it are, and "It's" is read as "Its". Set inside its word, it
// stands close between two letters, nearer to each than a space parts two words, and hangs from
// the height of the line's capitals no lower than its small letters reach.
bool standsInsideAWord(const Row& row, const LineHeights& line, const QRect& mark)
{
    constexpr int kMostGapShare = 4;  // of the line's height, to the letter on either side
    const int height = row.bounds.height();
    const int slack = slackOf(line);
    if (mark.top() < line.top - slack || mark.bottom() > line.xHeight + slack)
        return false;
    const auto isLetterAt = [&](const Shape& letter, int side) {
        const int gap = side < 0 ? mark.left() - letter.bounds.right() - 1
                                 : letter.bounds.left() - mark.right() - 1;
        return 3 * letter.bounds.height() >= height && gap >= 0 && kMostGapShare * gap <= height;
    };
    return std::ranges::any_of(row.shapes,
                               [&](const Shape& shape) { return isLetterAt(shape, -1); })
           && std::ranges::any_of(row.shapes,
                                  [&](const Shape& shape) { return isLetterAt(shape, 1); });
}

// The bar of an exclamation mark tapers to its foot, and in a light face the blur dims its lower
// part below a stroke's brightness first: what is left of it at that brightness is shorter than a
// stem and ends above the baseline, but it stands over the mark's dot, a small shape close below
// it, of the line or only as bright as a faint stroke, and with the dot it is as tall as a stem
// would be. Without it, "Inside!" is read as "Inside." and "Listen!" as "Lister".
bool standsOverADot(const Row& row, std::span<const QRect> dots, const QRect& bar)
{
    constexpr int kMostGapShare = 2;  // half the line's height, between bar and dot
    constexpr int kMostDotShare = 3;  // a third of the line's height, of the dot's side
    const int height = row.bounds.height();
    const auto isDot = [&](const QRect& dot) {
        const int gap = dot.top() - bar.bottom() - 1;
        return gap > 0 && kMostGapShare * gap <= height && dot.left() <= bar.right()
               && bar.left() <= dot.right() && kMostDotShare * dot.height() <= height
               && kMostDotShare * dot.width() <= height
               && 2 * (dot.bottom() - bar.top() + 1) >= height
               && dot.bottom() <= row.bounds.bottom();
    };
    return std::ranges::any_of(dots, isDot)
           || std::ranges::any_of(row.shapes,
                                  [&](const Shape& shape) { return isDot(shape.bounds); });
}

}  // namespace

// A stem of a pixel or two, as of an I or an l, is dimmed by the blur of a scaled-up picture below
// the brightness that ink must reach. Where the line's own letters have such soft edges, a slender
// upright shape outlined on its own beside them, at least half as tall as the line, is a letter
// too if it is nearly as bright. In sharp small print, the rasteriser lays a hairline stem across
// two columns of pixels, neither as bright as ink: there it must be a lone stem of the line. So,
// in a blurred line of letters, is an apostrophe kept, and in a sharp one an apostrophe inside its
// word.
void addBlurredStems(const Luma& luma, std::vector<Row>& rows, std::vector<Shape> dim,
                     const std::vector<Shape>& faint, Script script)
{
    std::vector<bool> blurred;
    std::vector<std::optional<LineHeights>> lines;
    for (const Row& row : rows) {
        blurred.push_back(isBlurred(luma, row));
        lines.push_back(blurred.back() ? std::nullopt : heightsOf(row));
    }
    std::vector<QRect> dots;
    for (const auto& shapes : {std::cref(dim), std::cref(faint)}) {
        for (const Shape& shape : shapes.get())
            dots.push_back(shape.bounds);
    }
    for (Shape& shape : dim) {
        const QRect& bounds = shape.bounds;
        const bool isSlender = bounds.height() >= kLeastStemSlenderness * bounds.width();
        const bool mayBeStem = shape.peak >= kLeastStemPeak && isSlender;
        if (!(mayBeStem || script == Script::Letters) || coreShareOf(shape) >= kLeastPatchCore
            || !isOutlined(luma, shape, script))
            continue;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            Row& row = rows[index];
            const int height = row.bounds.height();
            const QRect reach = reachOf(row.bounds).adjusted(-height, 0, height, 0);
            const bool isStem =
                (mayBeStem
                 && (blurred[index] ? 2 * bounds.height() >= height
                                    : lines[index] && isLoneStem(luma, shape, *lines[index])))
                || (isSlender && script == Script::Letters && standsOverADot(row, dots, bounds));
            const bool isMark =
                script == Script::Letters && isHangingMark(row, bounds)
                && (blurred[index]
                    || (lines[index] && standsInsideAWord(row, *lines[index], bounds)));
            if (reach.contains(bounds) && (isStem || isMark)) {
                row.bounds |= bounds;
                row.shapes.push_back(std::move(shape));
                break;
            }
        }
    }
}

// How bright the strokes of white text are along their middle: the ridge of most of the outlined
// faint shapes of a stroke's size or more, by their pixels. Blur dims a hairline a pixel wide far
// below white all along it, but no further than to three quarters of the brightness that ink must
// reach. Where the ink found holds a third of those pixels or more, the strokes are not hairlines,
// and the dimmer shapes are scenery: their brightness is the ink's own. A lone character of
// hairlines keeps about a quarter of them at the brightness of ink. A letter's ridge is that of
// its stems: its arches and joins, thinner still, blur to about four fifths of it, and the letter
// falls apart where they are left out ("alonr" for "along").
// Letters are already whole where the ink found fills two thirds or more of the outlined faint
// shapes that hold it, of which only the rims that blur dims below ink are left: a light face keeps
// specks along its strokes at the brightness of ink, less than half of each letter. Faint shapes
// that hold no ink, as cells of a picture around a heavy face, tell nothing of the ink's letters.
int strokeLightnessOf(const Luma& luma, const std::vector<Shape>& faint,
                      std::span<const std::span<const QPoint>> ink, Script script)
{
    constexpr std::size_t kMostInkShareOfHairlines = 3;  // one in three
    constexpr std::size_t kLeastStrokePixels = 12;
    constexpr int kJoinsOfStems = 4;  // fifths
    const std::size_t width = luma.rect().width();
    const std::vector<char> isInk = maskOf(luma, ink);
    std::vector<std::pair<int, std::size_t>> ridges;
    std::size_t all = 0;
    std::size_t holdingInk = 0;
    std::size_t filled = 0;
    for (const Shape& shape : faint) {
        if (shape.pixels.size() >= kLeastStrokePixels && isOutlined(luma, shape, script)) {
            ridges.emplace_back(ridgeOf(luma, shape), shape.pixels.size());
            all += shape.pixels.size();
            const auto within = std::ranges::count_if(
                shape.pixels, [&](QPoint at) { return isInk[at.y() * width + at.x()] != 0; });
            if (within > 0) {
                holdingInk += shape.pixels.size();
                filled += within;
            }
        }
    }
    if (kMostInkShareOfHairlines * std::size_t(std::ranges::count(isInk, 1)) >= all)
        return 255;
    if (script == Script::Letters && holdingInk > 0 && 3 * filled >= 2 * holdingInk)
        return 255;
    std::ranges::sort(ridges);
    std::size_t seen = 0;
    for (const auto& [ridge, pixels] : ridges) {
        seen += pixels;
        if (2 * seen < all)
            continue;
        const int stems = std::max(ridge, kLeastPeak * 3 / 4);
        return script == Script::Letters ? stems * kJoinsOfStems / 5 : stems;
    }
    return 255;
}

}  // namespace vl::ink
