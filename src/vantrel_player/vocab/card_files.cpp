/*
 * Derives keys and file paths from a context's own data, so contexts with equal data reach the
 * same file without a lookup.
 */
#include "vantrel_player/vocab/card_files.h"

namespace vl {
namespace {

QString fileOf(const QString& folder, const QString& key, const char* extension)
{
    // The URL-safe alphabet has no '/', so a medium id that contains one cannot add a folder
    // level.
    return folder + '/' + key.toUtf8().toBase64(QByteArray::Base64UrlEncoding) + extension;
}

QString startKey(const QString& mediaId, Duration start)
{
    return mediaId + '@' + QString::number(start.count());
}

}  // namespace

QString vocabularyCueKey(const CardContext& context)
{
    // Medium "m" from 1500 to 4000 gives "m@1500-4000".
    return startKey(context.mediaRefId, context.start) + '-' + QString::number(context.end.count());
}

QString vocabularyThumbnailPath(const QString& folder, const QString& mediaId, Duration start)
{
    return fileOf(folder, startKey(mediaId, start), ".jpg");
}

QString cueAudioPathFor(const QString& folder, const CardContext& context)
{
    // The language is part of the key, so clips of one cue in two languages get separate files.
    const QString key = vocabularyCueKey(context) + '@' + context.audioLanguage.value_or("");
    return context.audioPath.value_or(fileOf(folder, key, ".m4a"));
}

}  // namespace vl
