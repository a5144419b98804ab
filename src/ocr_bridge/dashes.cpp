#include "ocr_bridge/dashes.h"

#include "vl_core/cjk.h"

#include <algorithm>
#include <optional>

namespace vl {
namespace {

// Of a character's height from its top.
constexpr double kHighestDash = 0.53;  // of the middle of a dash: 一 lies at 0.36 to 0.48
constexpr double kLowestDash = 0.75;
constexpr int kThinness = 4;  // a character's height to a bar's, at least

bool isIdeographSign(const Sign& sign)
{
    return sign.text.size() == 1 && isIdeograph(sign.text.front().unicode());
}

bool mayBeDash(const Sign& sign)
{
    static const QString dashes = QStringLiteral("-‐‑–—―一");
    return sign.text.size() == 1 && dashes.contains(sign.text.front());
}

// The blots of ink within the rows of `character` from `left` to `right`, from the left.
std::vector<QRect> blotsAlong(const QImage& pixels, const QRect& character, int left, int right)
{
    std::vector<QRect> blots =
        blotsIn(pixels, QRect(QPoint(left, character.top()), QPoint(right, character.bottom())));
    std::ranges::sort(blots, {}, &QRect::left);
    return blots;
}

// Whether `bar` is flat and lies as low as a dash in the line of `character`.
bool liesAsADash(const QRect& bar, const QRect& character)
{
    const int height = character.height();
    const double middle = (bar.top() + bar.bottom()) / 2.0 - character.top();
    return bar.width() >= 2 * bar.height() && kThinness * bar.height() <= height
           && middle >= kHighestDash * height && middle <= kLowestDash * height;
}

// A speaker's dash is a short bar set close before the ink of the character it leads.
bool isSpeakersDash(const Sign& dash, const Sign& character, const QImage& pixels)
{
    constexpr double kLongest = 0.6;  // of a character's height: 一 is nearly one long
    constexpr int kFarthest = 4;      // a character's height to the gap after the bar, at least
    const QRect& box = character.box;
    const std::vector<QRect> blots =
        blotsAlong(pixels, box, dash.box.left() - 1, std::max(dash.box.right(), box.left()));
    if (blots.size() < 2 || box.height() <= 0)
        return false;
    const QRect& bar = blots.front();
    const int next = blots[1].left();
    return next > bar.right() && kFarthest * (next - bar.right()) <= box.height()
           && bar.width() <= kLongest * box.height() && liesAsADash(bar, box);
}

// Whether the ink between the middles of the ideographs `before` and `after` is a dash pair: one
// or two flat bars as low as a dash, hardly apart, as long as one and a half characters or more,
// or a single bar as long as two at any height across the middle, for no two of 一 ever join.
// The ink of the ideographs beside them runs into the edges, and their own flat strokes, as the
// bar atop 就 that Tesseract's rough box of the dashes leaves on their side, lie higher or lower
// than a dash does.
bool isDashPair(const QRect& before, const QRect& after, const QImage& pixels)
{
    constexpr double kLeastLength = 1.5;  // of a character's height, of both bars together
    constexpr double kJoined = 1.7;       // of a character's height
    constexpr int kWidestGap = 4;         // a character's height to the gap between them, at least
    const QRect& character = before;
    const int height = character.height();
    const int left = before.center().x();
    const int right = after.center().x();
    if (right - left < kLeastLength * height)
        return false;
    std::vector<QRect> bars = blotsAlong(pixels, character, left, right);
    std::erase_if(bars, [&](const QRect& bar) {
        return bar.left() <= left || bar.right() >= right || bar.width() < 2 * bar.height()
               || kThinness * bar.height() > height;
    });
    const bool isJoined = std::ranges::any_of(bars, [&](const QRect& bar) {
        const double middle = bar.center().y() - character.top();
        return bar.width() >= kJoined * height && middle >= 0.3 * height
               && middle <= kLowestDash * height;
    });
    if (isJoined)
        return true;
    std::erase_if(bars, [&](const QRect& bar) { return !liesAsADash(bar, character); });
    if (bars.size() != 2)
        return false;
    const int length = bars[1].right() - bars[0].left() + 1;
    const int gap = bars[1].left() - bars[0].right() - 1;
    return length >= kLeastLength * height && kWidestGap * gap <= height;
}

}  // namespace

void mendDashes(std::vector<Word>& words, const QImage& pixels)
{
    const std::vector<Sign*> signs = everySign(words);
    const auto isCharacter = [&](std::size_t at) {
        return isIdeographSign(*signs[at]) && signs[at]->text != QStringLiteral("一");
    };
    bool mended = false;
    bool leadsWithADash = false;
    if (signs.size() >= 2 && mayBeDash(*signs[0]) && isCharacter(1)
        && isSpeakersDash(*signs[0], *signs[1], pixels)) {
        signs[0]->text = QStringLiteral("-");
        mended = leadsWithADash = true;
    }
    // Dashes between two characters, which Tesseract reads as one or two signs, or as a quote.
    static const QString quotes = QStringLiteral("“”\"'");
    for (std::size_t index = 1; index + 1 < signs.size(); ++index) {
        if (!isCharacter(index - 1) || !mayBeDash(*signs[index]))
            continue;
        std::size_t after = index + 1;
        if (after + 1 < signs.size() && !isCharacter(after)
            && (mayBeDash(*signs[after])
                || (signs[after]->text.size() == 1 && quotes.contains(signs[after]->text))))
            ++after;
        if (!isCharacter(after) || !isDashPair(signs[index - 1]->box, signs[after]->box, pixels))
            continue;
        signs[index]->text = QStringLiteral("——");
        for (std::size_t other = index + 1; other < after; ++other)
            signs[other]->text.clear();
        mended = true;
        index = after;
    }
    // The speaker's dash belongs to the word it leads, with no space between.
    if (leadsWithADash && words.size() >= 2 && words[0].signs.size() == 1) {
        std::vector<Sign> joined = std::move(words[0].signs);
        std::ranges::move(words[1].signs, std::back_inserter(joined));
        words[1].signs = std::move(joined);
        words[1].box |= words[0].box;
        words.erase(words.begin());
    }
    if (mended)
        dropClearedSigns(words);
}

}  // namespace vl
