/*
 * Takes the median, byte by byte, of the frames close to one time, so that a value seen in only a
 * few of them drops out. One pass over the frames gathers those within reach and finds the
 * nearest; the header of the first one gathered then tells where the pixels begin.
 */
#include "vl_ocr/frame_medians.h"

#include <QList>

#include <algorithm>
#include <chrono>

namespace vl {

namespace {

constexpr qsizetype kFewestFramesOfAMedian = 3;

// How many bytes of pixels a PPM file holds, by its header; none where it is not one.
std::optional<qsizetype> pixelBytesOf(const QByteArray& image)
{
    if (!image.startsWith("P6"))
        return std::nullopt;
    // Pixel bytes caught in these 64 land in fields after the fourth, which nothing looks at.
    const QList<QByteArray> fields = image.left(64).simplified().split(' ');
    if (fields.size() < 4)
        return std::nullopt;
    bool isWidth = false;
    bool isHeight = false;
    const qsizetype width = fields[1].toLongLong(&isWidth);
    const qsizetype height = fields[2].toLongLong(&isHeight);
    if (!isWidth || !isHeight || fields[3] != "255" || 3 * width * height > image.size())
        return std::nullopt;
    return 3 * width * height;
}

}  // namespace

std::optional<std::pair<Duration, QByteArray>>
medianOfFramesAbout(const std::vector<BandSample>& frames, Duration time)
{
    std::vector<const QByteArray*> about;
    const BandSample* nearest = nullptr;
    for (const BandSample& frame : frames) {
        if (std::chrono::abs(frame.start - time) <= kReachOfAConfirmingMedian)
            about.push_back(&frame.image);
        // Strictly nearer, so of two frames equally far the earlier in the list stays.
        if (!nearest
            || std::chrono::abs(frame.start - time) < std::chrono::abs(nearest->start - time))
            nearest = &frame;
    }
    if (qsizetype(about.size()) < kFewestFramesOfAMedian)
        return std::nullopt;
    const std::optional<qsizetype> pixels = pixelBytesOf(*about.front());
    const qsizetype size = about.front()->size();
    if (!pixels || std::ranges::any_of(about, [&](const QByteArray* image) {
            return image->size() != size;
        }))
        return std::nullopt;
    QByteArray median = *about.front();
    std::vector<uchar> values(about.size());
    // Of 4 values this is index 2, the upper of the middle two: the result is a byte that some
    // frame had, not an average.
    const std::size_t middle = values.size() / 2;
    // The pixels are the file's last bytes, so the header copied with the first frame stays
    // untouched.
    for (qsizetype at = size - *pixels; at < size; ++at) {
        for (std::size_t frame = 0; frame < about.size(); ++frame)
            values[frame] = uchar((*about[frame])[at]);
        std::ranges::nth_element(values, values.begin() + std::ptrdiff_t(middle));
        median[at] = char(values[middle]);
    }
    return std::pair(nearest->start, std::move(median));
}

}  // namespace vl
