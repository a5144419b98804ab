#include "vl_media/frames/hls_timeline.h"

#include "vl_core/url.h"

#include <limits>

namespace vl {
namespace {

QStringList linesOf(const QString& playlist)
{
    QStringList lines = playlist.split('\n');
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines;
}

double bandwidthOf(const QString& streamInfo)
{
    static const QRegularExpression bandwidth(R"(BANDWIDTH=(\d+))");
    const auto match = bandwidth.match(streamInfo);
    return match.hasMatch() ? match.captured(1).toDouble()
                            : std::numeric_limits<double>::infinity();
}

std::optional<Duration> lengthOf(const QString& segmentInfo)
{
    bool parsed = false;
    const double seconds = segmentInfo.section(':', 1).section(',', 0, 0).toDouble(&parsed);
    return parsed && seconds >= 0 ? std::optional(fromSeconds(seconds)) : std::nullopt;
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
    Duration offset = position;
    std::optional<Duration> length;
    bool encrypted = false;
    bool byteRange = false;
    for (const QString& line : linesOf(playlist)) {
        if (line.startsWith("#EXT-X-MAP:"))
            return std::nullopt;
        if (line.startsWith("#EXT-X-KEY:")) {
            encrypted = !line.contains("METHOD=NONE");
        } else if (line.startsWith("#EXT-X-BYTERANGE:")) {
            byteRange = true;
        } else if (line.startsWith("#EXTINF:")) {
            length = lengthOf(line);
        } else if (length && !line.startsWith('#')) {
            if (offset < *length) {
                const ResolvedHlsFrame frame{resolveUrl(baseAddress, line), offset};
                return encrypted || byteRange ? std::nullopt : std::optional(frame);
            }
            offset -= *std::exchange(length, {});
            byteRange = false;
        }
    }
    return std::nullopt;
}

}  // namespace vl
