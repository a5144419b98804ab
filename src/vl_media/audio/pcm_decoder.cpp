/*
 * Lets a hidden mpv player write its audio output to a WAV file in a temporary folder, then reads
 * that file back on a worker. The order matters: the player must end or run out of time, then
 * close, and only then is the file complete enough to read. The folder is a local of the task and
 * is removed with it.
 */
#include "vl_media/audio/pcm_decoder.h"

#include "vl_async/waiting.h"
#include "vl_media/mpv/mpv_player.h"
#include "vl_platform/folders.h"

#include <QTemporaryDir>

namespace vl {
namespace {

constexpr qsizetype kHeaderReach = 256;
constexpr auto kLengthSlack = 20s;

std::optional<DecodedPcm> readDecoded(const QString& path, std::chrono::seconds length)
{
    QFile file(path);
    // No file means that the player never opened its output, which is reported as nothing and not
    // as a failure.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto header = readWavPcmHeader(file.peek(kHeaderReach));
    // Without a usable header the default format applies, with its data offset of 0.
    const WavPcmHeader format = header && header->isSupported() ? *header : WavPcmHeader();
    file.seek(format.dataOffset);
    // A bound on memory, taken from the requested length and not from the size in the header. For
    // 360 s at 16 kHz mono 16-bit it is 16000 * 2 * 380 = 12160000 bytes.
    const qint64 most =
        format.sampleRate * format.bytesPerFrame() * (length + kLengthSlack).count();
    return DecodedPcm{format, file.read(std::min(most, file.bytesAvailable()))};
}

}  // namespace

Task<Result<std::optional<DecodedPcm>>> decodePcm(PcmRequest request)
{
    // A folder, so that a player that is still closing cannot make the file again.
    const QTemporaryDir folder(privateTemporaryFolder() + "/vantrel_pcm_XXXXXX");
    if (!folder.isValid())
        co_return Err(StorageFailure("写入文件失败", folder.errorString()));
    const QString path = folder.filePath("audio.wav");
    const auto created =
        MpvPlayer::create({.title = request.playerTitle,
                           .options = {{"ao", "pcm"},
                                       {"ao-pcm-waveheader", "yes"},
                                       {"ao-pcm-file", path},
                                       {"untimed", "yes"},
                                       {"audio-samplerate", "16000"},
                                       {"audio-format", "s16"},
                                       {"audio-channels", "mono"},
                                       {"end", QString::number(request.end.count())}}});
    if (!created)
        co_return Err(created.error());

    MpvPlayer& player = **created;
    player.open({.address = request.source, .start = request.start, .play = true});
    const auto isOver = [&] { return player.status().ended || player.status().failed; };
    // The result is ignored on purpose: after a timeout the part decoded so far is still read.
    co_await withTimeout(until(&player, &MpvPlayer::statusChanged, isOver), request.timeLimit);
    co_await player.close();  // which flushes the file
    co_return co_await runOnWorker(
        [path, length = request.end - request.start] { return readDecoded(path, length); });
}

}  // namespace vl
