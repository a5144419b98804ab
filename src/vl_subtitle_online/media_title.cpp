#include "vl_subtitle_online/media_title.h"

#include <QDate>
#include <QRegularExpression>

namespace vl {
namespace {

QRegularExpression anyCase(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// Without its extension and the groups' tags in front, and with blanks between its words.
QString spacedName(QString name)
{
    static const auto extension = anyCase(
        R"(\.(mkv|mp4|m4v|avi|mov|webm|wmv|flv|m2ts|ts|mpe?g|rmvb|m3u8|mpd|srt|vtt|ass|ssa)$)");
    static const QRegularExpression leadingTag(R"(^(\[[^\]]*\]|【[^】]*】)\s*(?=\S))");
    static const QRegularExpression separators(R"([._\[\]()【】（）\s]+)");
    return name.trimmed().remove(extension).remove(leadingTag).replace(separators, " ").trimmed();
}

// Where the description of the release begins, such as "1080p BluRay x264".
qsizetype releaseTagsStart(const QString& name)
{
    static const auto tags = anyCase(
        R"((?<= )(\d{3,4}[pi]|4k|uhd|blu-?ray|b[dr]rip|web-?(dl|rip)|hdtv|hdrip|dvdrip|remux)"
        R"(|[xh] ?26[45]|hevc|xvid|10bit|aac|dts|repack)\b|中英|双语|中字)");
    const auto match = tags.match(name);
    return match.hasMatch() ? match.capturedStart() : name.size();
}

// Notes the episode that `name` tells, and answers where it does.
qsizetype readEpisode(const QString& name, MediaTitle& parsed)
{
    static const std::array patterns{
        anyCase(R"(\bS(?<season>\d{1,2}) ?EP?(?<episode>\d{1,4}))"),
        anyCase(R"(\b(?<season>\d{1,2})x(?<episode>\d{2,3})\b)"),
        anyCase(R"((第 ?(?<season>\d{1,2}) ?季 ?)?第 ?(?<episode>\d{1,4}) ?[集话話])"),
        anyCase(R"((\bEP?| - )(?<episode>\d{2,3})\b)"),
    };
    for (const QRegularExpression& pattern : patterns) {
        const auto match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        if (const QString season = match.captured("season"); !season.isEmpty())
            parsed.season = season.toInt();
        parsed.episode = match.captured("episode").toInt();
        return match.capturedStart();
    }
    return name.size();
}

// The same for the year. A title may hold one too ("1917", "Blade Runner 2049"), so it is the last
// that has come, and never the first word.
qsizetype readYear(const QString& name, MediaTitle& parsed)
{
    static const QRegularExpression years(R"((?<=[^0-9A-Za-z])(19|20)\d\d\b)");
    qsizetype start = name.size();
    for (const QRegularExpressionMatch& match : years.globalMatch(name)) {
        if (const int year = match.captured().toInt(); year <= QDate::currentDate().year() + 1) {
            parsed.year = year;
            start = match.capturedStart();
        }
    }
    return start;
}

}  // namespace

MediaTitle MediaTitle::parse(const QString& name)
{
    static const QRegularExpression looseEnd(R"([\s-]+$)");
    MediaTitle parsed;
    QString rest = spacedName(name);
    rest.truncate(releaseTagsStart(rest));
    rest.truncate(readEpisode(rest, parsed));
    rest.truncate(readYear(rest, parsed));
    parsed.title = rest.remove(looseEnd);
    return parsed;
}

QStringList nameWords(const QString& name)
{
    static const QRegularExpression apostrophes("['’]");
    static const QRegularExpression between(R"([^\p{L}\p{N}]+)");
    return name.toLower().remove(apostrophes).split(between, Qt::SkipEmptyParts);
}

}  // namespace vl
