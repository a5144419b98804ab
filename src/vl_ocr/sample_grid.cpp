#include "vl_ocr/sample_grid.h"

#include "vl_ocr/cue_builder.h"
#include "vl_ocr/cue_texts.h"

namespace vl {
namespace {

class GridReading {
public:
    GridReading(int count, const ReadSample& read) : read_(read)
    {
        samples_.texts.resize(count);
        samples_.isRead.resize(count);
    }

    bool readsBetweenBlanks = true;

    Result<void> readAt(int index)
    {
        Result<QString> text = read_(index);
        if (!text)
            return Err(text.error());
        samples_.texts[index] = std::move(*text);
        samples_.isRead[index] = true;
        return {};
    }

    // Between two samples that have been read. Two that show nothing may hide a short line
    // between them, so every sample between those is read. Those between two readings of one
    // line are not: each takes the reading nearer to it in time, and one halfway the clearer, so
    // that the line's times come out right. None of them is a reading, and none has a vote where
    // the line's text is chosen: a sample of a line's rise or fall may read it without a letter or
    // two ("eft" for "left"), and were the samples about it to count its reading, they would
    // outvote the line's own.
    Result<void> refine(int first, int last)
    {
        const bool bothEmpty = samples_.texts[first].isEmpty() && samples_.texts[last].isEmpty();
        if (!bothEmpty && isSameSubtitle(samples_.texts[first], samples_.texts[last])) {
            const QString before = samples_.texts[first];
            const QString after = samples_.texts[last];
            const QString& halfway = cue_texts::isClearerThan(after, before) ? after : before;
            for (int index = first + 1; index < last; ++index) {
                const int fromFirst = index - first;
                const int toLast = last - index;
                samples_.texts[index] = fromFirst == toLast  ? halfway
                                        : fromFirst < toLast ? before
                                                             : after;
            }
            return {};
        }
        if (last - first < 2 || (bothEmpty && !readsBetweenBlanks))
            return {};
        const int middle = (first + last) / 2;
        return readAt(middle).and_then([&] { return refine(first, middle); }).and_then([&] {
            return refine(middle, last);
        });
    }

    SampleTexts& samples() { return samples_; }

private:
    SampleTexts samples_;
    const ReadSample& read_;
};

}  // namespace

Result<SampleTexts> readSampleGrid(int count, int stride, const ReadSample& read,
                                   bool blanksMayHideLines)
{
    if (count <= 0)
        return SampleTexts();
    GridReading grid(count, read);
    Result<void> done = grid.readAt(0);
    for (int at = stride; done && at < count - 1 + stride; at += stride)
        done = grid.readAt(std::min(at, count - 1));
    grid.readsBetweenBlanks =
        blanksMayHideLines || std::ranges::any_of(grid.samples().texts, [](const QString& text) {
            return !text.isEmpty();
        });
    for (int first = 0; done && first < count - 1; first += stride)
        done = grid.refine(first, std::min(first + stride, count - 1));
    if (!done)
        return Err(done.error());
    return std::move(grid.samples());
}

}  // namespace vl
