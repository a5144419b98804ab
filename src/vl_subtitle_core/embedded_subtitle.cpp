/*
 * Holds the shared rules for embedded subtitles: which codecs are text, how a track is labelled
 * and which extractor serves a file.
 */
#include "vl_subtitle_core/embedded_subtitle.h"

#include "vl_subtitle_core/container/mkv_subtitle_extractor.h"
#include "vl_subtitle_core/container/mp4_subtitle_extractor.h"

namespace vl {

bool isTextSubtitleCodec(const QString& codec)
{
    // WebM's WebVTT tracks of words to show; its descriptions and metadata are not shown.
    return codec.startsWith(u"S_TEXT/") || codec == u"D_WEBVTT/SUBTITLES"
           || codec == u"D_WEBVTT/CAPTIONS" || codec == u"tx3g" || codec == u"text"
           || codec == u"wvtt";
}

QString EmbeddedSubtitleInfo::displayLabel() const
{
    return name && !name->isEmpty() ? *name : "内嵌字幕 #" + QString::number(number);
}

// Only the ending of the path decides, in any letter case, so "FILM.MKV" gets the Matroska
// extractor; the content is not looked at. Callers must handle null for other endings.
const EmbeddedSubtitleExtractor* EmbeddedSubtitleExtractor::forPath(const QString& path)
{
    // Static, so the returned pointers stay valid after the call. Callers share these objects and
    // must not delete them.
    static constexpr MkvSubtitleExtractor kMkv;
    static constexpr Mp4SubtitleExtractor kMp4;
    const auto endsInOneOf = [&](std::initializer_list<QStringView> endings) {
        return std::ranges::any_of(endings, [&](QStringView ending) {
            return path.endsWith(ending, Qt::CaseInsensitive);
        });
    };
    if (endsInOneOf({u".mkv", u".mka", u".webm"}))
        return &kMkv;
    if (endsInOneOf({u".mp4", u".m4v", u".mov", u".m4a"}))
        return &kMp4;
    return nullptr;
}

Failure extractionCancelled()
{
    return CancelledFailure("内嵌字幕提取已取消");
}

}  // namespace vl
