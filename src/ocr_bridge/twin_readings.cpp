#include "ocr_bridge/ideograph_cells.h"
#include "ocr_bridge/ocr_engine.h"
#include "ocr_bridge/twin_signs.h"
#include "ocr_bridge/writings.h"
#include "vl_core/cjk.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ranges>

// Signs drawn twice side by side, as the doubled characters of everyday speech are (哥哥, 谢谢).

namespace vl {

// Tesseract reads each sign of a line in the light of its neighbours, so that of a character
// written twice it may read the first otherwise than the second ("哥则" for 哥哥, "避吏" for 哥哥),
// each as one character or the other of kindred shape, the second no surer than the first. Two
// neighbouring cells whose ink is one sign drawn twice are one character; where the line reads
// them as two, one of the two is wrong at least. The pair is then read in three ways: by the line's
// own reading, by the model of the script's other writing, and a twin at a time, in the line with
// the other cut out of it; the character that most of these readings see in either cell, two at
// least and more than any other, is taken for both. A pair read alike is left as it is, right or
// wrong, and so is one whose readings agree on no character, or two neighbours of kindred shape
// (太大), whose ink is not alike. A line of the pair alone ("看看") is left as read: with no other
// signs to go by, the readings agree on a kindred shape as often as on the character. It costs
// two readings of the line, and one by the other model, for each pair of twins read unlike, which
// few lines hold.
RecognizedLine OcrEngine::readTwinsAlike(const InkPage& page, RecognizedLine line)
{
    // of the ink, for a sign drawn twice: its two copies differ by blur alone, which a pixel of
    // slack takes up, while two signs that differ by one short stroke (己已) differ by 2 to 8 %
    constexpr double kAlike = 0.99;
    const std::optional<std::vector<qsizetype>> signsAt = ink::signsInCells(line.text);
    if (!signsAt)
        return line;
    const std::vector<qsizetype>& at = *signsAt;  // of each sign in the text
    const int signs = int(at.size());
    if (signs < 3 || line.width <= 0)
        return line;
    const double pitch = double(line.width) / signs;
    // The edge between two cells: the column of least ink near where the line's pitch puts it,
    // for the line's box leaves out the space after its last sign, and so the pitch is a little
    // more than it seems.
    const auto edgeNear = [&](double x) {
        const int reach = std::max(2, int(pitch / 4));
        const QRect rows = QRect(line.left, line.top, line.width, line.height) & page.pixels.rect();
        int best = int(std::lround(x));
        int leastInk = std::numeric_limits<int>::max();
        for (int column = best - reach; column <= best + reach; ++column) {
            if (column < 0 || column >= page.pixels.width())
                continue;
            int ink = 0;
            for (int y = rows.top(); y <= rows.bottom(); ++y)
                ink += page.pixels.constScanLine(y)[column] < 128;
            if (ink < leastInk || (ink == leastInk && std::abs(column - x) < std::abs(best - x))) {
                leastInk = ink;
                best = column;
            }
        }
        return best;
    };
    // The cell of a sign, from edge to edge, a little over the line's box at its ends.
    const auto inkCell = [&](int index) {
        const int from = index == 0 ? line.left - 2 : edgeNear(line.left + index * pitch);
        const int to = index + 1 == signs ? line.left + line.width + 2
                                          : edgeNear(line.left + (index + 1) * pitch);
        return QRect(from, line.top - 2, to - from, line.height + 4);
    };
    std::optional<QString> theirs;  // the other model's signs, read where a pair asks for them
    bool mended = false;
    for (int index = 0; index + 1 < signs; ++index) {
        const QChar first = line.text[at[index]];
        const QChar second = line.text[at[index + 1]];
        if (first == second || !isIdeograph(first.unicode()) || !isIdeograph(second.unicode()))
            continue;
        // Beside a pair read alike, the cells may lie a sign off the signs, as where a mark takes
        // less than its cell: their twins are that pair ("走走吧" is not "走吧吧").
        const bool besideAPairReadAlike =
            (index > 0 && line.text[at[index - 1]] == first)
            || (index + 2 < signs && line.text[at[index + 2]] == second);
        if (besideAPairReadAlike)
            continue;
        const double likeness = ink::likenessOfInk(page.pixels, inkCell(index), inkCell(index + 1));
        if (likeness < kAlike)
            continue;
        std::map<char16_t, int> votes;  // of each character read in either cell
        const auto vote = [&](QChar c) {
            if (isIdeograph(c.unicode())
                && started().IsValidCharacter(QString(c).toUtf8().constData()))
                ++votes[c.unicode()];
        };
        vote(first);
        vote(second);
        if (!theirs && kindred() != nullptr) {
            const std::vector<RecognizedLine> other = kindred_->read(page).lines;
            theirs = other.size() == 1 ? QString(other.front().text).remove(u' ') : QString();
        }
        if (theirs && theirs->size() == signs) {
            vote(inWritingOf(pack_, (*theirs)[index]).value_or((*theirs)[index]));
            vote(inWritingOf(pack_, (*theirs)[index + 1]).value_or((*theirs)[index + 1]));
        }
        // Each twin is read in the line with the other one cut out of it, where no neighbour is
        // drawn alike. A blank in its place would be read as a mark.
        for (const int kept : {index, index + 1}) {
            const int erased = kept == index ? index + 1 : index;
            const QRect cut = inkCell(erased) & page.pixels.rect();
            InkPage without = page;
            without.pixels = QImage(page.pixels.width() - cut.width(), page.pixels.height(),
                                    QImage::Format_Grayscale8);
            for (int y = 0; y < page.pixels.height(); ++y) {
                const uchar* from = page.pixels.constScanLine(y);
                uchar* to = without.pixels.scanLine(y);
                std::copy_n(from, cut.left(), to);
                std::copy(from + cut.left() + cut.width(), from + page.pixels.width(),
                          to + cut.left());
            }
            without.withoutStrokesApart = {};
            without.withinOutline = {};
            const std::vector<RecognizedLine> read = this->read(without).lines;
            const QString rest =
                read.size() == 1 ? QString(read.front().text).remove(u' ') : QString();
            if (rest.size() == signs - 1)
                vote(rest[index]);
        }
        char16_t chosen = 0;
        int most = 0;
        int withMost = 0;
        for (const auto& [character, count] : votes) {
            if (count > most) {
                chosen = character;
                most = count;
                withMost = 1;
            } else if (count == most) {
                ++withMost;
            }
        }
        if (most < 2 || withMost != 1)
            continue;
        line.text[at[index]] = QChar(chosen);
        line.text[at[index + 1]] = QChar(chosen);
        mended = true;
    }
    if (mended)
        line.signConfidences.clear();
    return line;
}

}  // namespace vl
