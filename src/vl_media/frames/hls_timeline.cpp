/*
 * Parses playlist text line by line, without any network access. One pass over a list of variants
 * picks the one with the least bandwidth. The other walks the segments, subtracting each length
 * from the position until the remainder falls inside one. Tags come before the address they
 * describe, so what they tell is held in local state until that line is reached.
 */
#include "vl_media/frames/hls_timeline.h"

#include "vl_core/url.h"

#include <limits>
#include <map>

namespace vl {
namespace {

QStringList linesOf(const QString& playlist)
{
    QStringList lines = playlist.split('\n');
    // Trimming comes first, so that carriage returns go and a line of mere spaces is dropped as
    // blank.
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines;
}

double bandwidthOf(const QString& streamInfo)
{
    static const QRegularExpression bandwidth(R"(BANDWIDTH=(\d+))");
    const auto match = bandwidth.match(streamInfo);
    // A variant that tells no bandwidth loses to any that does, but is still taken when there is
    // no other.
    return match.hasMatch() ? match.captured(1).toDouble()
                            : std::numeric_limits<double>::infinity();
}

std::optional<Duration> lengthOf(const QString& segmentInfo)
{
    bool parsed = false;
    // "#EXTINF:9.009,title" gives 9.009 s. The title may hold colons or commas without harm.
    const double seconds = segmentInfo.section(':', 1).section(',', 0, 0).toDouble(&parsed);
    return parsed && seconds >= 0 ? std::optional(fromSeconds(seconds)) : std::nullopt;
}

// Nothing for a section without its address or with a range that makes no sense.
std::optional<HlsInitSection> initSectionOf(const QString& map, const QString& baseAddress)
{
    static const QRegularExpression uri(R"re([:,]\s*URI="([^"]+)")re");
    static const QRegularExpression byteRange(R"re([:,]\s*BYTERANGE="(\d+)(?:@(\d+))?")re");
    const auto address = uri.match(map);
    if (!address.hasMatch())
        return std::nullopt;
    HlsInitSection section{resolveUrl(baseAddress, address.captured(1))};
    // "720@0" gives the bytes 0 to 719.
    if (const auto bytes = byteRange.match(map); bytes.hasMatch()) {
        const std::int64_t size = bytes.captured(1).toLongLong();
        const std::int64_t start = bytes.captured(2).toLongLong();  // none: the file's start
        if (size <= 0)
            return std::nullopt;
        section.range = ByteRange{start, start + size - 1};
    } else if (map.contains("BYTERANGE=")) {
        return std::nullopt;
    }
    return section;
}

}  // namespace

std::optional<QString> leanestHlsVariant(const QString& playlist)
{
    std::optional<QString> leanest;
    double least = 0;
    std::optional<double> announced;
    for (const QString& line : linesOf(playlist)) {
        if (line.startsWith("#EXT-X-STREAM-INF:")) {
            announced = bandwidthOf(line);
        } else if (announced && !line.startsWith('#')) {
            // On equal bandwidth the variant listed first stays.
            if (!leanest || *announced < least) {
                leanest = line;
                least = *announced;
            }
            announced.reset();
        }
    }
    return leanest;
}

std::optional<ResolvedHlsFrame> locateHlsFrame(const QString& playlist, const QString& baseAddress,
                                               Duration position)
{
    // What is left of the position. With segments of 6 s each, 14 s becomes 8 s, then 2 s into the
    // third. The caller keeps negative positions out.
    Duration offset = position;
    std::optional<Duration> length;
    bool encrypted = false;
    std::optional<QString> byteRange;
    std::optional<HlsInitSection> init;
    // Tells a playlist without a section, which is fine, from one whose section could not be read.
    bool initKnown = true;
    // By the file's address as written: a range without its offset follows the last one of it.
    std::map<QString, std::int64_t> rangeEnds;
    for (const QString& line : linesOf(playlist)) {
        if (line.startsWith("#EXT-X-MAP:")) {
            init = initSectionOf(line, baseAddress);
            initKnown = init.has_value();
        } else if (line.startsWith("#EXT-X-KEY:")) {
            // The key and the section hold for all segments until the next such tag, while length
            // and byte range are used up by one segment.
            encrypted = !line.contains("METHOD=NONE");
        } else if (line.startsWith("#EXT-X-BYTERANGE:")) {
            byteRange = line.section(':', 1);
        } else if (line.startsWith("#EXTINF:")) {
            length = lengthOf(line);
        } else if (length && !line.startsWith('#')) {
            std::optional<ByteRange> range;
            bool rangeKnown = true;
            // Worked out for passed segments too, as a later range may build on them. "500@1000"
            // gives 1000 to 1499, and a following "300" of the same file gives 1500 to 1799.
            if (byteRange) {
                bool counted = false;
                bool placed = true;
                const bool follows = !byteRange->contains('@');
                const std::int64_t size = byteRange->section('@', 0, 0).toLongLong(&counted);
                const auto end = rangeEnds.find(line);
                const std::int64_t start = !follows ? byteRange->section('@', 1).toLongLong(&placed)
                                           : end != rangeEnds.end() ? end->second
                                                                    : -1;
                rangeKnown = counted && placed && size > 0 && start >= 0;
                range = ByteRange{start, start + size - 1};
                // After an unknown range the end is forgotten, so that ranges without an offset
                // stay unknown until one states its offset again.
                if (rangeKnown)
                    rangeEnds[line] = start + size;
                else
                    rangeEnds.erase(line);
            }
            // A position right on a boundary belongs to the next segment, and a segment of zero
            // length is never chosen.
            if (offset < *length) {
                if (encrypted || !rangeKnown || !initKnown)
                    return std::nullopt;
                return ResolvedHlsFrame{resolveUrl(baseAddress, line), offset, *length, range,
                                        init};
            }
            // Clearing the length makes the walk skip an address that has no length tag of its
            // own.
            offset -= *std::exchange(length, {});
            byteRange.reset();
        }
    }
    return std::nullopt;
}

}  // namespace vl
