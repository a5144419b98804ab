/*
 * Cuts a span of a medium's sound into an MP4 file, trying one language code after another until a
 * clip really holds sound. Each attempt builds its own arguments, runs ffmpeg and then has the
 * file inspected, as a successful exit alone does not prove that there is sound. The attempts must
 * run in turn because they write to the same output.
 */
#include "vl_media/ffmpeg/cue_audio_extractor.h"

#include "vl_async/worker.h"
#include "vl_core/bytes.h"
#include "vl_core/url.h"
#include "vl_media/ffmpeg/ffmpeg_run.h"
#include "vl_media/language_codes.h"
#include "vl_media/request_headers.h"
#include "vl_media/seconds_text.h"
#include "vl_platform/files.h"

#include <QFileInfo>

namespace vl {
namespace {

constexpr Duration kAttemptLimit = 180s;

// For a span past the end ffmpeg succeeds, with an MP4 file whose data box is empty.
bool holdsSound(const QString& path)
{
    constexpr int kBoxHead = 8;
    const QByteArray bytes = readFile(path).value_or(QByteArray());
    // Walks the top-level boxes: a four-byte size that counts the eight bytes of the head, then a
    // four-byte type. An "mdat" box of size 8 thus has 0 bytes of content and means no sound. A
    // file that cannot be read counts as empty and gives false.
    for (ByteReader boxes(bytes); !boxes.atEnd();) {
        const std::int64_t contentSize = std::int64_t{boxes.u32be()} - kBoxHead;
        if (boxes.bytes(4) == "mdat")
            return contentSize > 0;
        boxes.skip(contentSize);
    }
    return false;
}

Task<bool> cutClip(QString executable, CueAudioRequest request)
{
    const QString output = request.output;
    if (request.start >= request.end)
        co_return false;
    if (!co_await runOnWorker([output] { return QDir().mkpath(QFileInfo(output).path()); }))
        co_return false;

    const QStringList tags = cueAudioLanguageTags(request.languageTag);
    std::vector<std::optional<QString>> codes(tags.begin(), tags.end());
    // The empty entry stands for one attempt on the default track. It is added only when there are
    // no codes, so a clip in the wrong language never replaces one whose codes all failed.
    if (codes.empty())
        codes.emplace_back();
    // Removes the output on every way out, cancelling included, until it is dismissed. It is set
    // up after the checks above, so a request refused there leaves an existing file alone.
    auto discard = qScopeGuard([&] { QFile::remove(output); });
    for (const std::optional<QString>& code : codes) {
        const ProcessResult run =
            co_await runFfmpeg({.program = executable,
                                .arguments = cueAudioExtractArgs(request, code),
                                .timeout = kAttemptLimit});
        if (run.succeeded() && co_await runOnWorker([output] { return holdsSound(output); })) {
            discard.dismiss();
            co_return true;
        }
    }
    co_return false;
}

}  // namespace

QStringList cueAudioExtractArgs(const CueAudioRequest& request,
                                const std::optional<QString>& languageCode)
{
    const auto applies = [&](const std::optional<QString>& header) {
        return isHttpUrl(request.input) && header && !header->isEmpty();
    };
    // Overwriting must be allowed, since a failed attempt may leave a file for the next one to
    // replace.
    QStringList arguments{"-y"};
    if (applies(request.userAgent))
        arguments << "-user_agent" << headerBytes(*request.userAgent);
    if (applies(request.referer))
        arguments << "-headers" << headerLine("Referer", *request.referer) + "\r\n";
    // The header options above apply to the input, so they have to come before "-i". With "-ss"
    // there too, ffmpeg seeks instead of decoding from the start.
    arguments << "-ss" << secondsText(request.start) << "-i" << ffmpegLocation(request.input);
    // "-t" takes a length, not an end: a cue from 12 s to 15 s gives 3 s.
    arguments << "-t" << secondsText(request.end - request.start);
    if (languageCode)
        arguments << "-map" << "0:a:m:language:" + *languageCode;
    arguments += {"-vn", "-sn", "-dn", "-c:a", "aac", "-b:a", "96k", "-ac", "2"};
    arguments += {"-movflags", "+faststart", "-f", "mp4", ffmpegLocation(request.output)};
    return arguments;
}

Task<bool> CueAudioExtractor::extract(CueAudioRequest request) const
{
    return cutClip(executable_, std::move(request));
}

}  // namespace vl
