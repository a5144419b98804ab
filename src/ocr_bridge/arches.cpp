#include "ocr_bridge/arches.h"

#include "ocr_bridge/stems.h"

#include <QRegularExpression>

#include <algorithm>

namespace vl {

using namespace stems;

namespace {

// The pixels of ink of `box` joined to the largest blot of ink in it, as a mask over the box.
std::vector<char> largestBlotOf(const QImage& pixels, const QRect& box)
{
    const int width = box.width();
    const int height = box.height();
    std::vector<int> label(std::size_t(width) * height, 0);
    const auto isInk = [&](int x, int y) {
        return pixels.constScanLine(box.top() + y)[box.left() + x] < kInk;
    };
    int largest = 0;
    int largestSize = 0;
    int next = 0;
    std::vector<QPoint> open;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (label[std::size_t(y) * width + x] != 0 || !isInk(x, y))
                continue;
            ++next;
            int size = 0;
            label[std::size_t(y) * width + x] = next;
            open.push_back({x, y});
            while (!open.empty()) {
                const QPoint at = open.back();
                open.pop_back();
                ++size;
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint to = at + step;
                    if (to.x() < 0 || to.y() < 0 || to.x() >= width || to.y() >= height
                        || label[std::size_t(to.y()) * width + to.x()] != 0
                        || !isInk(to.x(), to.y()))
                        continue;
                    label[std::size_t(to.y()) * width + to.x()] = next;
                    open.push_back(to);
                }
            }
            if (size > largestSize) {
                largestSize = size;
                largest = next;
            }
        }
    }
    std::vector<char> mask(label.size(), 0);
    for (std::size_t at = 0; at < label.size(); ++at)
        mask[at] = largest != 0 && label[at] == largest;
    return mask;
}

// Whether the letter in `sign` is an n with a patch of the picture between its stems: across each
// of most rows halfway up, below the arch and above the serifs of the feet, three runs of ink, of
// which the outer two are of the blot that the arch joins into one and the middle one stands apart
// from it. The middle stem of an m is joined to its arches, and where a faint or thin m breaks
// apart, its stems are of no one blot with the patch between them.
bool isNWithAPatchBetweenItsStems(const QImage& pixels, const QRect& sign)
{
    constexpr double kMostRows = 0.75;
    const QRect box = sign.intersected(pixels.rect());
    if (box.height() < 6 || box.width() < 3)
        return false;
    const std::vector<char> own = largestBlotOf(pixels, box);
    const int width = box.width();
    int rows = 0;
    int patched = 0;
    for (int y = int(0.4 * box.height()); y <= int(0.7 * box.height()); ++y) {
        const uchar* row = pixels.constScanLine(box.top() + y) + box.left();
        std::vector<bool> runsOwn;
        bool inRun = false;
        for (int x = 0; x < width; ++x) {
            const bool ink = row[x] < kInk;
            if (ink && !inRun)
                runsOwn.push_back(false);
            if (ink && own[std::size_t(y) * width + x] != 0)
                runsOwn.back() = true;
            inRun = ink;
        }
        ++rows;
        patched += runsOwn.size() == 3 && runsOwn[0] && !runsOwn[1] && runsOwn[2];
    }
    return rows > 0 && patched >= kMostRows * rows;
}

}  // namespace

void mendNsReadAsMs(std::vector<Word>& words, const QImage& pixels, const IsWord& isWord)
{
    static const QRegularExpression lettersOf(R"(\p{L}+(?:['’]\p{L}+)*)");
    for (Word& word : words) {
        if (!word.text.contains('m') || qsizetype(word.signs.size()) != word.text.size())
            continue;
        QString mended = word.text;
        for (qsizetype at = 0; at < mended.size(); ++at) {
            const Sign& sign = word.signs[std::size_t(at)];
            if (sign.text != mended.mid(at, 1))
                break;
            if (mended[at] != 'm')
                continue;
            if (isNWithAPatchBetweenItsStems(pixels, sign.box))
                mended[at] = 'n';
        }
        if (mended == word.text)
            continue;
        const QString letters =
            lettersOf.match(mended).captured().replace(QChar(0x2019), QChar('\'')).toLower();
        if (!isWord(letters))
            continue;
        for (qsizetype at = 0; at < mended.size(); ++at)
            word.signs[std::size_t(at)].text = mended.mid(at, 1);
        word.text = mended;
    }
}

}  // namespace vl
