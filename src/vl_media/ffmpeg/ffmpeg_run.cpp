/*
 * Wraps the process runner with the options and clean-up that ffmpeg runs share, and builds pieces
 * of their command lines.
 */
#include "vl_media/ffmpeg/ffmpeg_run.h"

#include "vl_core/url.h"

#include <QFileInfo>

namespace vl {

Task<ProcessResult> runFfmpeg(ProcessRequest request)
{
    constexpr qsizetype kErrorTail = 2048;
    request.arguments =
        QStringList{"-hide_banner", "-nostdin", "-loglevel", "error"} + request.arguments;
    ProcessResult result = co_await runProcess(std::move(request));
    // Trimming comes first, so that trailing line breaks do not use up the tail.
    result.errorText = result.errorText.trimmed().right(kErrorTail);
    // A killed run may have stopped in the middle of a picture.
    if (result.end == ProcessResult::End::TimedOut)
        result.output.clear();
    co_return result;
}

QString ffmpegLocation(const QString& source)
{
    const QString scheme = schemeOf(source);
    const QString rest = source.mid(scheme.size());
    if (scheme == "file")
        return QUrl(source).toLocalFile();
    // A path such as C:/film.mkv has no "://" and is handled as a path below.
    if (!scheme.isEmpty() && rest.startsWith("://"))
        return scheme + rest;
    return QFileInfo(source).absoluteFilePath();
}

QString scaleFilter(int width)
{
    // The -2 derives an even height from the shape: 1920x800 at width 352 gives 146.
    return QString("scale=%1:-2:flags=area").arg(width);
}

QStringList videoOnly()
{
    // The capital V passes over attached pictures such as covers.
    return {"-map", "0:V:0", "-an", "-sn", "-dn"};
}

}  // namespace vl
