#include "ocr_bridge/doubled_ls.h"

#include <QRegularExpression>

#include <algorithm>

namespace vl {
namespace {

// The stems under a run of l's, `area` the run's columns over the word's rows: the blots of ink
// at least half as high as the run that reach from the highest top of them down to their lowest
// foot, and those that end short of either between two such stems, as the picture seen between
// them does. Tesseract's boxes of the signs may be a stem off, and a short blot beside the run's
// stems alone, as the picture between an i and an l, tells nothing.
struct StemsOfARun {
    int whole = 0;
    int between = 0;
};

StemsOfARun stemsUnder(const QImage& pixels, const QRect& area)
{
    std::vector<QRect> tall;
    for (const QRect& blot : blotsIn(pixels, area)) {
        if (2 * blot.height() >= area.height())
            tall.push_back(blot);
    }
    if (tall.empty())
        return {};
    std::ranges::sort(tall, {}, &QRect::left);
    const int top = std::ranges::min(tall, {}, &QRect::top).top();
    const int bottom = std::ranges::max(tall, {}, &QRect::bottom).bottom();
    // Blur and a serif's slope move a stem's ends by a pixel or so, at any size.
    const int slack = std::max(2, (bottom - top + 1) / 12);
    const auto isWhole = [&](const QRect& blot) {
        return blot.top() <= top + slack && blot.bottom() >= bottom - slack;
    };
    StemsOfARun stems;
    for (auto blot = tall.begin(); blot != tall.end(); ++blot) {
        if (isWhole(*blot)) {
            ++stems.whole;
            continue;
        }
        const auto before = std::ranges::any_of(tall.begin(), blot, [&](const QRect& other) {
            return isWhole(other) && other.center().x() < blot->left();
        });
        const auto after = std::any_of(blot + 1, tall.end(), [&](const QRect& other) {
            return isWhole(other) && other.center().x() > blot->right();
        });
        stems.between += before && after;
    }
    return stems;
}

}  // namespace

std::vector<std::size_t> mendLsOfPictureBetweenStems(std::vector<Word>& words, const QImage& pixels,
                                                     const IsWord& isWord)
{
    static const QRegularExpression lettersOf(R"(\p{L}+(?:['’]\p{L}+)*)");
    static const QRegularExpression contractionOfWill(R"(^\p{L}+'ll$)");
    const auto lettersIn = [](const QString& text) {
        return lettersOf.match(text).captured().replace(QChar(0x2019), QChar('\''));
    };
    std::vector<std::size_t> mendedWords;
    for (Word& word : words) {
        const QString& text = word.text;
        if (!text.contains(QStringLiteral("ll")) || qsizetype(word.signs.size()) != text.size())
            continue;
        const bool signByLetter = std::ranges::all_of(word.signs, [&](const Sign& sign) {
            const auto at = qsizetype(&sign - word.signs.data());
            return sign.text == text.mid(at, 1);
        });
        if (!signByLetter)
            continue;
        QString mended = text;
        std::vector<Sign> signs = word.signs;
        for (qsizetype at = 0; at < mended.size(); ++at) {
            if (mended[at] != 'l')
                continue;
            qsizetype end = at;
            while (end < mended.size() && mended[end] == 'l')
                ++end;
            const qsizetype run = end - at;
            if (run >= 2) {
                QRect span;
                for (qsizetype sign = at; sign < end; ++sign)
                    span |= signs[std::size_t(sign)].box;
                const QRect area =
                    QRect(span.left(), word.box.top(), span.width(), word.box.height())
                        .intersected(pixels.rect());
                const StemsOfARun stems = area.isEmpty() ? StemsOfARun{} : stemsUnder(pixels, area);
                // No word goes on after an apostrophe with more l's than the two of "'ll".
                const bool endsAContraction =
                    at > 0 && (mended[at - 1] == '\'' || mended[at - 1] == u'’')
                    && (end == mended.size() || !mended[end].isLetter()) && run > 2;
                const qsizetype extra = endsAContraction ? run - 2
                                        : stems.whole >= 1
                                            ? std::min<qsizetype>(run - stems.whole, stems.between)
                                            : 0;
                if (extra > 0) {
                    // The boxes of the l's that stay take in the run's columns between them.
                    const auto first = signs.begin() + at;
                    first->box |= (first + extra)->box;
                    signs.erase(first + 1, first + 1 + extra);
                    mended.remove(at + 1, extra);
                    end -= extra;
                }
            }
            at = end;
        }
        const QString letters = lettersIn(mended);
        if (mended == text
            || !(isWord(letters.toLower()) || contractionOfWill.match(letters).hasMatch()))
            continue;
        word.signs = std::move(signs);
        word.text = mended;
        mendedWords.push_back(std::size_t(&word - words.data()));
    }
    return mendedWords;
}

}  // namespace vl
