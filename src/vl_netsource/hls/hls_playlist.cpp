#include "vl_netsource/hls/hls_playlist.h"

#include "vl_core/url.h"

#include <QRegularExpression>

namespace vl {
namespace {

std::optional<HlsUriKind> attributeKindOf(const QString& line)
{
    if (line.startsWith(u"#EXT-X-KEY"))
        return HlsUriKind::Key;
    if (line.startsWith(u"#EXT-X-MAP"))
        return HlsUriKind::Init;
    if (line.startsWith(u"#EXT-X-MEDIA"))
        return HlsUriKind::Media;
    if (line.startsWith(u"#EXT-X-I-FRAME-STREAM-INF"))
        return HlsUriKind::Variant;
    return std::nullopt;
}

std::optional<std::int64_t> positive(const QString& text)
{
    const std::int64_t number = text.toLongLong();
    return number > 0 ? std::optional(number) : std::nullopt;
}

class Rewriter {
public:
    Rewriter(const QString& base, const HlsRewrite& rewrite, const std::vector<int>& indexes,
             bool writesText = true)
        : resolver_(base), rewrite_(rewrite), indexes_(indexes), writesText_(writesText)
    {}

    HlsPlaylist run(const QString& text)
    {
        for (const QString& line : hlsLines(text)) {
            if (!line.isEmpty()) {
                const QString written = line.startsWith('#') ? tag(line) : uriLine(line);
                if (writesText_)
                    playlist_.text += written;
            }
            if (writesText_)
                playlist_.text += '\n';
        }
        playlist_.isLive = !playlist_.isMaster && !ended_;
        return playlist_;
    }

private:
    QString tag(const QString& line)
    {
        playlist_.isMaster |= line.startsWith(u"#EXT-X-STREAM-INF");
        ended_ |= line.startsWith(u"#EXT-X-ENDLIST");
        if (line.startsWith(u"#EXTINF:"))
            pending_ = (extinfDuration(line) + 500us) / 1ms * 1ms;
        else if (line.startsWith(u"#EXT-X-MEDIA-SEQUENCE:"))
            sequence_ = line.section(':', 1).toULongLong();
        else if (line.startsWith(u"#EXT-X-KEY"))
            key_ = hlsAttributes(line);
        else if (line.startsWith(u"#EXT-X-MAP"))
            initUri_ = resolver_.resolve(hlsAttributes(line).value("URI"));
        else if (line.trimmed() == u"#EXT-X-DISCONTINUITY")
            discontinuity_ = true;
        const auto kind = attributeKindOf(line);
        return kind ? withUrisRewritten(line, *kind) : line;
    }

    QString withUrisRewritten(const QString& line, HlsUriKind kind)
    {
        // Players also follow a value without its quotes.
        static const QRegularExpression attribute(R"re([:,\s]URI=("[^"]*"|[^,]*))re");
        QString out;
        qsizetype copied = 0;
        for (const auto& match : attribute.globalMatch(line)) {
            out += line.mid(copied, match.capturedStart(1) - copied);
            const QString uri = resolver_.resolve(match.captured(1).remove('"'));
            out += '"' + record({uri, kind, static_cast<int>(playlist_.refs.size())}) + '"';
            copied = match.capturedEnd(1);
        }
        return out + line.mid(copied);
    }

    QString uriLine(const QString& line)
    {
        const QString uri = resolver_.resolve(line.trimmed());
        if (playlist_.isMaster)
            return record({uri, HlsUriKind::Variant, variants_++});
        const int index = segments_ < std::ssize(indexes_) ? indexes_[segments_] : segments_;
        ++segments_;
        HlsUriRef segment{uri, HlsUriKind::Segment, index, elapsed_, pending_, initUri_};
        elapsed_ += std::exchange(pending_, {});
        segment.afterDiscontinuity = std::exchange(discontinuity_, false);
        if (key_.isEmpty())  // as for most playlists: the look-ups below cost a million strings
            return record(std::move(segment));
        if (const QString method = key_.value("METHOD", "NONE"); method != "NONE") {
            const QString impliedIv = QString("0x%1").arg(sequence_ + index, 32, 16, QChar('0'));
            segment.keyUri = resolver_.resolve(key_.value("URI"));
            segment.keyAttributes = "METHOD=" + method + ",IV=" + key_.value("IV", impliedIv);
        }
        return record(std::move(segment));
    }

    QString record(HlsUriRef ref)
    {
        playlist_.refs.push_back(std::move(ref));
        const HlsUriRef& recorded = playlist_.refs.back();
        return rewrite_(recorded.uri, recorded.kind, recorded.index);
    }

    UrlResolver resolver_;
    const HlsRewrite& rewrite_;
    const std::vector<int>& indexes_;
    HlsPlaylist playlist_;
    QHash<QString, QString> key_;
    QString initUri_;
    Duration pending_{};
    Duration elapsed_{};
    qulonglong sequence_ = 0;
    int variants_ = 0;
    int segments_ = 0;
    bool ended_ = false;
    bool discontinuity_ = false;
    bool writesText_;
};

HlsVariantInfo variantOf(const QString& uri, const QHash<QString, QString>& attributes)
{
    HlsVariantInfo variant{.uri = uri,
                           .bandwidth = positive(attributes["BANDWIDTH"]),
                           .averageBandwidth = positive(attributes["AVERAGE-BANDWIDTH"]),
                           .name = hlsAttribute(attributes, "NAME"),
                           .codecs = hlsAttribute(attributes, "CODECS")};
    static const QRegularExpression resolution(R"((\d+)\s*x\s*(\d+))");
    const auto size = resolution.match(attributes["RESOLUTION"]);
    if (size.captured(1).toInt() > 0 && size.captured(2).toInt() > 0) {
        variant.width = size.captured(1).toInt();
        variant.height = size.captured(2).toInt();
    }
    return variant;
}

}  // namespace

HlsPlaylist rewriteHlsPlaylist(const QString& base, const HlsRewrite& rewrite, const QString& text,
                               const std::vector<int>& segmentIndexes)
{
    return Rewriter(base, rewrite, segmentIndexes).run(text);
}

std::vector<HlsUriRef> hlsSegmentsOf(const QString& base, const QString& text,
                                     const std::vector<int>& segmentIndexes)
{
    const auto nothing = [](const QString&, HlsUriKind, int) { return QString(); };
    auto refs = Rewriter(base, nothing, segmentIndexes, false).run(text).refs;
    std::erase_if(refs, [](const HlsUriRef& ref) { return ref.kind != HlsUriKind::Segment; });
    return refs;
}

std::vector<HlsVariantInfo> parseHlsMasterVariants(const QString& base, const QString& text)
{
    std::vector<HlsVariantInfo> variants;
    QHash<QString, QString> pending;
    bool isMaster = false;
    for (const QString& raw : hlsLines(text)) {
        const QString line = raw.trimmed();
        if (line.startsWith(u"#EXT-X-STREAM-INF")) {
            isMaster = true;
            pending = hlsAttributes(line);
        } else if (isMaster && !line.isEmpty() && !line.startsWith('#')) {
            variants.push_back(variantOf(resolveUrl(base, line), std::exchange(pending, {})));
        }
    }
    return variants;
}

bool declaresSeparateAudio(const QString& text)
{
    return std::ranges::any_of(hlsLines(text), [](const QString& line) {
        return line.trimmed().startsWith(u"#EXT-X-MEDIA")
               && line.contains("TYPE=AUDIO", Qt::CaseInsensitive) && line.contains("URI=");
    });
}

QStringList hlsLines(const QString& text)
{
    QStringList lines = QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    return lines;
}

QHash<QString, QString> hlsAttributes(const QString& tagLine)
{
    static const QRegularExpression attribute(R"re(([A-Za-z0-9-]+)=("[^"]*"|[^,]*))re");
    QHash<QString, QString> attributes;
    for (const auto& match : attribute.globalMatch(tagLine.section(':', 1))) {
        const QString value = match.captured(2).trimmed();
        const bool quoted = value.size() >= 2 && value.startsWith('"') && value.endsWith('"');
        attributes[match.captured(1)] = quoted ? value.mid(1).chopped(1).trimmed() : value;
    }
    return attributes;
}

std::optional<QString> hlsAttribute(const QHash<QString, QString>& attributes, const QString& name)
{
    return attributes[name].isEmpty() ? std::nullopt : std::optional(attributes[name]);
}

Duration extinfDuration(const QString& line)
{
    constexpr Duration kLongest = 1000h;  // so that no sum overflows
    // A million lines may come through here.
    const qsizetype colon = line.indexOf(':');
    const QStringView value = colon < 0 ? QStringView() : QStringView(line).sliced(colon + 1);
    const double seconds =
        value.first(value.indexOf(',') < 0 ? value.size() : value.indexOf(',')).toDouble();
    return std::clamp(fromSeconds(seconds), Duration(), kLongest);
}

QString extinfLine(Duration duration)
{
    const double seconds = toSeconds(std::chrono::floor<std::chrono::milliseconds>(duration));
    return "#EXTINF:" + QString::number(seconds, 'f', 3) + ",\n";
}

QString targetDurationLine(Duration longest)
{
    const auto seconds = std::clamp<std::int64_t>((wholeMilliseconds(longest) + 999) / 1000, 1, 60);
    return QString("#EXT-X-TARGETDURATION:%1\n").arg(seconds);
}

}  // namespace vl
