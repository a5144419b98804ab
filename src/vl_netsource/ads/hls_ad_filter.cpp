/*
 * Cuts advertisement breaks out of the text of a playlist. The constructor splits the text into
 * lines, numbers the segments, sums the time and finds the root that most segments share; run()
 * then marks lines as removed, and writeRemainder() joins what is left. Marked breaks come first,
 * breaks guessed from their shape only if no marked one was found, and the probe's segments last.
 * The passes share lines_ and strip_, so one object serves one run.
 */
#include "vl_netsource/ads/hls_ad_filter.h"

#include "vl_core/url.h"
#include "vl_netsource/hls/hls_playlist.h"

#include <QRegularExpression>

namespace vl {
namespace {

constexpr Duration kShortestBreak = 2s;
constexpr Duration kLongestBreak = 60s;
constexpr Duration kEvenness = 200ms;
constexpr int kContentPerBreak = 8;

struct Line {
    QString raw;
    QString text;
    int segmentIndex = -1;
    QString root;
    // An #EXTINF line carries the segment's duration and its start. The address line below it has
    // a duration of zero and a start that already counts the segment, so a cut has to begin at the
    // #EXTINF line to report the right time.
    Duration start{};
    Duration duration{};
    bool removed = false;

    bool isUri() const { return segmentIndex >= 0; }
    bool isExtinf() const { return text.startsWith(u"#EXTINF:"); }
    bool isDiscontinuity() const { return text.startsWith(u"#EXT-X-DISCONTINUITY"); }
    bool isEndList() const { return text.startsWith(u"#EXT-X-ENDLIST"); }
    bool isMasterTag() const { return text.startsWith(u"#EXT-X-STREAM-INF"); }

    bool isAdMarker() const
    {
        static const QRegularExpression marker("ad[-_](injected|splice|break)|advertisement",
                                               QRegularExpression::CaseInsensitiveOption);
        // Each marker holds "ad"; the pattern is too slow for a million lines.
        return text.startsWith('#') && text.contains(u"ad", Qt::CaseInsensitive)
               && text.contains(marker);
    }

    // These also govern the segments after a break, so they never go with it.
    bool isLasting() const
    {
        return isEndList() || text.startsWith(u"#EXT-X-KEY") || text.startsWith(u"#EXT-X-MAP");
    }
};

// The host, a bar and at most two parts of the path, by which segments of one source are told from
// another's: "ads/spot/1.ts?x=2" gives "|ads/spot". Two different bare file names give two roots.
QString rootOf(const QString& uri)
{
    // A plain relative path, as most segments are, has no host and ends at its query.
    const bool plain = !uri.startsWith(u"//") && !uri.contains(':');
    // Kept in a variable because path is only a view into it.
    const QString whole = plain ? QString() : pathOf(uri);
    QStringView path = plain ? QStringView(uri) : QStringView(whole);
    const auto before = [](QStringView text, QChar end) {
        const qsizetype at = text.indexOf(end);
        return at < 0 ? text : text.first(at);
    };
    if (plain)
        path = before(before(path, '?'), '#');
    QString root = (plain ? QString() : hostOf(uri)) + '|';
    int taken = 0;
    for (const QStringView segment : path.tokenize(u'/', Qt::SkipEmptyParts)) {
        if (taken++ == 2)
            break;
        if (taken > 1)
            root += '/';
        root += segment;
    }
    return root;
}

class AdFilter {
public:
    explicit AdFilter(const QString& source) : source_(source)
    {
        QHash<QString, int> uses;
        QStringList roots;  // in the order met, which settles a tie
        const QStringList lines = hlsLines(source);
        lines_.reserve(lines.size());
        for (const QString& raw : lines) {
            Line line{.raw = raw, .text = raw.trimmed(), .start = total_};
            if (line.isExtinf()) {
                line.duration = extinfDuration(line.text);
                total_ += line.duration;
            } else if (!line.text.isEmpty() && !line.text.startsWith('#')) {
                line.segmentIndex = strip_.segmentCount++;
                line.root = rootOf(line.text);
                if (uses[line.root]++ == 0)
                    roots.append(line.root);
                // The place that this line is about to take in lines_, so that removeSegments()
                // can go from a segment's number to its line.
                uriLines_.push_back(std::ssize(lines_));
            }
            lines_.push_back(std::move(line));
        }
        for (const QString& root : roots) {
            // A strict comparison lets the root met first win a tie.
            if (uses.value(root) > uses.value(dominantRoot_))
                dominantRoot_ = root;
        }
    }

    HlsAdStrip run(const std::set<int>& probeIndexes)
    {
        const bool isMaster = std::ranges::any_of(lines_, &Line::isMasterTag);
        strip_.isLive = !isMaster && std::ranges::none_of(lines_, &Line::isEndList);
        strip_.text = source_;
        // Returns before writeRemainder(), so the text is the source as it was and keptIndexes
        // stays empty.
        if (isMaster || strip_.isLive)
            return strip_;
        removeMarkerBreaks();
        if (!strip_.changed())
            removeGenericBreaks();
        removeSegments(probeIndexes);
        writeRemainder();
        return strip_;
    }

private:
    using At = std::vector<Line>::iterator;

    // Looks only behind `at`, which must not be the end.
    At nextFilled(At at)
    {
        return std::find_if(at + 1, lines_.end(), [](const Line& l) { return !l.text.isEmpty(); });
    }

    // Walks back from an address line to its #EXTINF line, but not past the segment before.
    // Without an #EXTINF line the answer is the address line itself.
    At segmentStart(At uri)
    {
        for (At at = uri; at != lines_.begin() && !(at - 1)->isUri();) {
            if ((--at)->isExtinf())
                return at;
        }
        return uri;
    }

    // Records the break and removes its lines, unless it holds nothing.
    bool remove(At first, At end, bool withTags)
    {
        HlsAdBreak found{.start = first < end ? first->start : total_};
        for (At at = first; at < end; ++at) {
            found.duration += at->duration;
            if (at->isUri())
                found.segmentIndexes.push_back(at->segmentIndex);
        }
        if (found.segmentIndexes.empty() && found.duration <= 0s)
            return false;
        // With tags, the whole stretch goes except the lasting lines. Without, only the segments
        // go and the tags between them stay.
        for (At at = first; at < end; ++at)
            at->removed |= withTags ? !at->isLasting() : at->isUri() || at->isExtinf();
        strip_.breaks.push_back(found);
        return true;
    }

    // A marked break ends at the next discontinuity, or, if none follows, before the next segment
    // from the dominant root, or else at the end of the playlist. The result is never before
    // `first`, even if that segment's #EXTINF line is.
    At markedBreakEnd(At first)
    {
        const At closing = std::ranges::find_if(first, lines_.end(), &Line::isDiscontinuity);
        if (closing != lines_.end())
            return closing;
        const At content = std::ranges::find(first, lines_.end(), dominantRoot_, &Line::root);
        return content == lines_.end() ? content : std::max(first, segmentStart(content));
    }

    void removeMarkerBreaks()
    {
        for (At marker = lines_.begin(); marker != lines_.end(); ++marker) {
            if (!marker->isAdMarker())
                continue;
            const At opening = nextFilled(marker);
            const bool opened = opening != lines_.end() && opening->isDiscontinuity();
            const At first = opened ? nextFilled(opening) : opening;
            const At end = markedBreakEnd(first);
            // A marker that removes nothing stays in the text. Where remove() succeeds the stretch
            // was not empty, so `opening` is a real line here.
            if (remove(first, end, true)) {
                marker->removed = true;
                opening->removed |= opened;
            }
            // The loop would otherwise step past the end.
            if (end == lines_.end())
                return;
            marker = end;
        }
    }

    bool looksLikeBreak(At first, At end) const
    {
        std::set<Duration> durations;
        std::set<QString> roots;
        Duration sum{};
        int segments = 0;
        // Gives up once the sum is over the longest break, so a long stretch of content is not
        // walked to its end.
        for (At at = first; at != end && sum <= kLongestBreak; ++at) {
            sum += at->duration;
            segments += at->isUri();
            if (at->isExtinf())
                durations.insert(at->duration);
            if (at->isUri())
                roots.insert(at->root);
        }
        // Three segments of 10 s make 30 s and need a playlist of at least 240 s, the break
        // included. The order of the tests matters: a sum of 2 s can only come from #EXTINF lines,
        // so `durations` is not empty when its ends are compared. Lengths of 10, 10 and 9.9 s are
        // even enough, 10 and 4 s are not.
        return segments >= 2 && sum >= kShortestBreak && sum <= kLongestBreak
               && total_ >= kContentPerBreak * sum && roots.size() == 1
               && *roots.begin() != dominantRoot_
               && *durations.rbegin() - *durations.begin() <= kEvenness;
    }

    void removeGenericBreaks()
    {
        // Each stretch between discontinuities is judged alone, the first and the last too. A
        // playlist without any is a single stretch and cannot pass, being no longer than itself.
        for (At first = lines_.begin(); first != lines_.end();) {
            const At end = std::ranges::find_if(first, lines_.end(), &Line::isDiscontinuity);
            if (looksLikeBreak(first, end))
                remove(first, end, false);
            first = end == lines_.end() ? end : end + 1;
        }
    }

    void removeSegments(const std::set<int>& indexes)
    {
        for (const int first : indexes) {
            // Only the first number of a row starts a cut, so 4, 5, 6 become one break and not
            // three.
            if (first < 0 || indexes.contains(first - 1))
                continue;
            int last = first;
            // May step one past the last segment, which marks a row that leaves the playlist. With
            // 100 segments, the row 98, 99, 100 ends at 100 and is left alone as a whole.
            while (last < strip_.segmentCount && indexes.contains(last + 1))
                ++last;
            if (last < strip_.segmentCount)
                remove(segmentStart(lines_.begin() + uriLines_[first]),
                       lines_.begin() + uriLines_[last] + 1, true);
        }
    }

    // Discontinuities that the cuts left side by side become one.
    void writeRemainder()
    {
        // The text still shares its data with source_; clearing it leaves source_ as it is, which
        // the end of this method relies on.
        QString& kept = strip_.text;
        kept.clear();
        kept.reserve(source_.size());
        bool pending = false;
        for (const Line& line : lines_) {
            if (line.removed)
                continue;
            if (line.isDiscontinuity()) {
                pending = true;
                continue;
            }
            // A blank line leaves the discontinuity pending; the next filled line uses it up.
            // Before the first kept segment it is dropped, as there is nothing to part from.
            if (!line.text.isEmpty() && std::exchange(pending, false)
                && !strip_.keptIndexes.empty())
                kept += u"#EXT-X-DISCONTINUITY\n";
            kept += line.raw;
            kept += '\n';
            if (line.isUri())
                strip_.keptIndexes.push_back(line.segmentIndex);
        }
        // Lines joined by line breaks, with a last one where the source had one.
        if (kept.isEmpty() && source_.endsWith('\n'))
            kept = "\n";
        else if (!kept.isEmpty() && !source_.endsWith('\n'))
            kept.chop(1);
    }

    QString source_;
    std::vector<Line> lines_;
    std::vector<qsizetype> uriLines_;
    QString dominantRoot_;
    Duration total_{};
    HlsAdStrip strip_;
};

}  // namespace

HlsAdStrip stripHlsAds(const std::set<int>& probeIndexes, const QString& text)
{
    return AdFilter(text).run(probeIndexes);
}

}  // namespace vl
