/*
 * Derives the texts that label a subtitle track from a file name or source address. A file name
 * counts only if its stem says something, and the detail line falls back from the stored name to
 * the provider and then to a fixed text.
 */
#include "vl_core/subtitle_track_naming.h"

#include "vl_core/unicode.h"

#include <QRegularExpression>

namespace vl {

std::optional<QString> subtitleTrackNameOf(const QString& fileName)
{
    constexpr auto kAnyCase = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression extension(R"(\.(srt|vtt|ass|ssa|sub)$)", kAnyCase);
    static const QRegularExpression placeholder(R"(^(?:subtitle[-_ ]?)?\d+$)", kAnyCase);
    QString name = trimWhiteSpace(fileName);
    // The extension is removed for the test only; the returned name keeps it. "subtitle_02.srt" is
    // turned down, while "2 Fast.srt" comes back whole.
    const QString stem = trimWhiteSpace(QString(name).remove(extension));
    if (stem.isEmpty() || stem.contains(placeholder))
        return std::nullopt;
    return name;
}

QString onlineSubtitleProvider(const std::optional<QString>& sourceUri)
{
    const QString source = sourceUri.value_or("");
    const qsizetype end = source.indexOf("://");
    // Zero is excluded too, as nothing then stands before the "://".
    return end > 0 ? trimWhiteSpace(source.first(end)) : QString();
}

QString onlineSubtitleTrackDetail(const SubtitleTrack& track, bool editedCopy)
{
    QString detail = trimWhiteSpace(track.displayName.value_or(""));
    if (detail.isEmpty()) {
        const QString provider = onlineSubtitleProvider(track.sourceUri);
        detail = provider.isEmpty() ? QString("在线下载 · 未记录文件名")
                                    : "来源 " + provider + " · 未记录文件名";
    }
    return editedCopy ? detail + " · 编辑副本" : detail;
}

}  // namespace vl
