#include "ocr_bridge/cut_lines.h"

namespace vl::ink {

bool runsOnBeyondEnd(const Luma& luma, const Row& row)
{
    // What a stem meets beside it within the outline's reach: the patch, and the shadow, which lies
    // beyond a little of the patch where the stem is thinner than the shadow's offset.
    struct Beside {
        bool patch = false;
        bool dark = false;
        bool dim = false;
        bool isPatch() const { return patch && !dark && !dim; }
    };
    constexpr int kStemReach = 2;  // line heights, across a gap between words and a round letter
    const QRect& line = row.bounds;
    const QRect reach = reachOf(line) & luma.rect();
    const int least = (line.height() + 1) / 4;  // half the line's middle
    const auto isWhite = [&](QPoint at) { return luma.contains(at) && luma.at(at) >= kWhite; };
    const auto beside = [&](QPoint at, QPoint side) {
        Beside found;
        for (int width = 0; isWhite(at); ++width, at += side) {
            if (width > least)
                return found;
        }
        for (int step = 0; step < kOutlineReach && luma.contains(at) && !found.dark;
             ++step, at += side) {
            found.dark = luma.at(at) < luma.dark();
            found.patch = found.patch || (!found.dark && luma.isOffColour(at));
            found.dim = found.dim || (!found.dark && luma.at(at) < kBright);
        }
        return found;
    };
    const auto holdsStem = [&](int x) {
        int run = 0;
        for (int y = reach.top(); y <= reach.bottom(); ++y) {
            if (isWhite({x, y})) {
                ++run;
                continue;
            }
            if (run >= least && y - run > reach.top()) {
                const QPoint middle(x, y - (run + 1) / 2);
                const Beside left = beside(middle, {-1, 0});
                const Beside right = beside(middle, {1, 0});
                if ((left.dark && right.isPatch()) || (left.isPatch() && right.dark))
                    return true;
            }
            run = 0;
        }
        return false;
    };
    // A flat stroke of an ideograph stands white along the line, with its shadow below it and the
    // patch above, or the other way round, where the shadow of a thin upright stroke blurs away
    // into the patch at small sizes.
    const auto holdsBar = [&](int x) {
        for (int y = line.top(); y <= line.bottom(); ++y) {
            int run = 0;
            for (int along = x; run < least && isWhite({along, y}); ++along)
                ++run;
            for (int along = x - 1; run < least && isWhite({along, y}); --along)
                ++run;
            if (run < least)
                continue;
            const Beside above = beside({x, y}, {0, -1});
            const Beside below = beside({x, y}, {0, 1});
            if ((above.dark && below.isPatch()) || (above.isPatch() && below.dark))
                return true;
        }
        return false;
    };
    // A line set on a box whose edges are seen ends within it: beyond the box's side the picture
    // shows again, and a bright cell of it that meets the box there stands beside the box's dark
    // as the stem of a letter cut off stands beside its outline.
    const QRect within = luma.boxAround(line).value_or(luma.rect());
    for (const int side : {-1, 1}) {
        for (int step = 2 * kOutlineReach; step <= kStemReach * line.height(); ++step) {
            const int x = side < 0 ? line.left() - step : line.right() + step;
            if (x < within.left() || x > within.right())
                break;
            if (holdsStem(x) || holdsBar(x))
                return true;
        }
    }
    return false;
}

}  // namespace vl::ink
