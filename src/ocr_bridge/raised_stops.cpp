#include "ocr_bridge/raised_stops.h"

#include "ocr_bridge/letter_specks.h"

#include <optional>

namespace vl {
namespace {

// What Tesseract reads a raised stop as: a mark or symbol of any other kind, as a hyphen, a
// colon, a plus or a guillemet, but for the marks that end a clause or a sentence in their own
// places and the quotes that hang from the capitals' height.
bool isMarkOfARaisedStop(const Sign& sign)
{
    static const QString kOwnPlaces = QStringLiteral(".,;!?…'’‘\"“”`()[]");
    return sign.text.size() == 1 && !sign.text.front().isLetterOrNumber()
           && !sign.text.front().isSpace() && !kOwnPlaces.contains(sign.text.front());
}

bool isLetter(const Sign& sign)
{
    return sign.text.size() == 1 && sign.text.front().isLetter();
}

// The one raised stop between the letter before the marks from `at` to `end` and the middle of the
// sign after them, or a little past them at a word's end, where the page holds no other mark
// there. Tesseract's boxes of signs are rough.
std::optional<QRect> raisedStopAt(const std::vector<Sign>& signs, std::size_t at, std::size_t end,
                                  const QImage& pixels, const QRect& letters, int baseline)
{
    // Of the letters' height above the baseline.
    constexpr double kReach = 0.3;        // past a last mark's rough box
    constexpr double kLargestMark = 0.5;  // a letter's ink is larger
    const int ascent = baseline - letters.top();
    const int reach = int(kReach * ascent);
    const QRect& letter = signs[at - 1].box;
    const int to =
        end < signs.size() ? signs[end].box.center().x() : signs[end - 1].box.right() + reach;
    const std::vector<QRect> blots =
        blotsIn(pixels, QRect(QPoint(letter.left(), letters.top()), QPoint(to, baseline + reach)));
    const auto isLetter = [&](const QRect& blot) {
        return std::max(blot.width(), blot.height()) > kLargestMark * ascent;
    };
    // A mark lies past the letter's ink, whose box may take in the mark, and whose small pieces,
    // where blur parts them from it, lie within its columns.
    int inkEnds = letter.center().x();
    for (const QRect& blot : blots) {
        if (isLetter(blot) && blot.left() < letter.center().x())
            inkEnds = std::max(inkEnds, blot.right());
    }
    std::optional<QRect> stop;
    for (const QRect& blot : blots) {
        if (isLetter(blot) || blot.center().x() <= inkEnds || blot.right() >= to)
            continue;
        if (stop || !isRaisedStop(blot, baseline, ascent))
            return std::nullopt;
        stop = blot;
    }
    return stop;
}

}  // namespace

std::vector<Word> withRaisedStopsRead(std::vector<Word> words, const QImage& pixels,
                                      const QRect& letters, int baseline)
{
    if (baseline <= letters.top())
        return words;
    std::vector<Word> mended;
    for (Word& word : words) {
        // A monospaced face's stop stands in a cell of its own, and is read as a word of its own.
        // The word before it keeps the text the rules before this one gave it, "I think".
        if (word.signs.size() == 1 && isMarkOfARaisedStop(word.signs.front()) && !mended.empty()
            && !mended.back().signs.empty() && isLetter(mended.back().signs.back())) {
            Word& before = mended.back();
            std::vector<Sign> joined = before.signs;
            joined.push_back(word.signs.front());
            if (const std::optional<QRect> stop = raisedStopAt(
                    joined, joined.size() - 1, joined.size(), pixels, letters, baseline)) {
                before.signs.push_back({.text = QStringLiteral("."), .box = *stop});
                before.text += '.';
                before.box |= *stop;
                continue;
            }
        }
        std::vector<Sign> signs = word.signs;
        bool read = false;
        for (std::size_t at = 1; at < signs.size(); ++at) {
            // Tesseract may read the one stop as two marks, "No+-".
            const std::size_t marks =
                at + 1 < signs.size() && isMarkOfARaisedStop(signs[at + 1]) ? 2 : 1;
            const bool ends = at + marks == signs.size();
            if (!isMarkOfARaisedStop(signs[at]) || !isLetter(signs[at - 1])
                || (!ends
                    && !(isLetter(signs[at + marks]) && signs[at + marks].text.front().isUpper())))
                continue;
            const std::optional<QRect> stop =
                raisedStopAt(signs, at, at + marks, pixels, letters, baseline);
            if (!stop)
                continue;
            read = true;
            signs[at] = {.text = QStringLiteral("."), .box = *stop};
            signs.erase(signs.begin() + qsizetype(at) + 1, signs.begin() + qsizetype(at + marks));
            if (!ends) {
                mended.push_back(
                    wordOf({signs.begin(), signs.begin() + qsizetype(at) + 1}, word.confidence));
                signs.erase(signs.begin(), signs.begin() + qsizetype(at) + 1);
                at = 0;
            }
        }
        // A word without such a stop stays as the rules before this one left it.
        if (!read)
            mended.push_back(std::move(word));
        else if (!signs.empty())
            mended.push_back(wordOf(std::move(signs), word.confidence));
    }
    return mended;
}

}  // namespace vl
