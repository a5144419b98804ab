/*
 * Has ffmpeg write raw BGRA pictures to a pipe and encodes them as previews: a pack with one tile
 * a second, or a single frame. Raw video has no header, so pictures can be told apart only by
 * their known width and height. That is why the height has to be measured before a chunk is
 * requested, and why the filter, the pixel format and the row size must agree. A chunk is
 * delivered only if ffmpeg succeeds and each tile cut from its output can be encoded.
 */
#include "vl_media/ffmpeg/thumbnail_extractor.h"

#include "vl_async/worker.h"
#include "vl_core/log.h"
#include "vl_core/url.h"
#include "vl_media/ffmpeg/ffmpeg_run.h"
#include "vl_media/frames/preview_encoder.h"
#include "vl_media/seconds_text.h"

#include <QFileInfo>

namespace vl {
namespace {

using End = ProcessResult::End;

// Four bytes for each BGRA pixel and no padding between rows. This has to change together with the
// "-pix_fmt" in `rawPictures`.
constexpr qsizetype kRowBytes = 4 * kPreviewWidth;
constexpr Duration kProbeLimit = 20s;

// A container without an index (MPEG-TS, MPEG-PS) is sought to a key frame after the point asked
// for, not to the one before it. Seeking this much earlier and decoding on to the point gives the
// picture of the point itself, for key frames up to this far apart.
constexpr Duration kUnindexedSeekLead = 10s;

// How much earlier than `at` to seek. For a .ts file, 60 s gives a lead of 10 s and 4 s gives 4 s,
// so the seek never goes below 0; an .mp4 gives 0. Of an address only the path is examined, so a
// query does not hide the suffix.
Duration seekLead(const QString& source, Duration at)
{
    static const QStringList kUnindexed{"ts", "m2ts", "mts", "m2t", "mpg", "mpeg", "vob"};
    const QString path = isHttpUrl(source) ? pathOf(source) : source;
    return kUnindexed.contains(QFileInfo(path).suffix().toLower())
               ? std::clamp<Duration>(at, 0s, kUnindexedSeekLead)
               : 0s;
}

QStringList threadLimit(int threads)
{
    return threads > 0 ? QStringList{"-threads", QString::number(threads)} : QStringList();
}

// `filterPrefix` is joined directly to the scale filter, so unless empty it must end with a comma.
QStringList rawPictures(int count, const QString& filterPrefix = {})
{
    return {"-frames:v", QString::number(count),
            "-vf",       filterPrefix + scaleFilter(kPreviewWidth),
            "-pix_fmt",  "bgra",
            "-f",        "rawvideo",
            "pipe:1"};
}

// Works only for output that holds one picture. At 352 pixels a row takes 1408 bytes, so 278784
// bytes give a height of 198. Empty output, or output that ends within a row, gives nothing.
std::optional<int> heightOf(const QByteArray& picture)
{
    if (picture.isEmpty() || picture.size() % kRowBytes != 0)
        return std::nullopt;
    return static_cast<int>(picture.size() / kRowBytes);
}

BgraLayout layoutOf(int height)
{
    return {.width = kPreviewWidth, .height = height, .rowStride = kRowBytes};
}

// The time stamps are kept, counted from the container's start, for the filter to pick seconds by.
// Each second's tile is the picture shown at its middle: a picture that starts a little after its
// container (fragmented MP4, whose sound the encoder primed, has no edit list to hide that) would
// otherwise give every tile the last picture of the second before.
QStringList chunkArguments(const ChunkRequest& chunk)
{
    const QString start = QString::number(chunk.startSecond);
    const Duration at = chunk.startSecond * 1s;
    // A chunk at 60 s of a .ts file is sought to 50 s. As the time stamps are kept,
    // `start_time=60` drops the ten seconds of lead and the first tile still belongs to second 60.
    return threadLimit(chunk.threads)
           + QStringList{"-copyts", "-start_at_zero",
                         "-ss",     seekText(at - seekLead(chunk.path, at)),
                         "-i",      ffmpegLocation(chunk.path)}
           + videoOnly() + rawPictures(chunk.seconds, "fps=1:round=near:start_time=" + start + ',');
}

QStringList frameArguments(const FrameRequest& frame)
{
    QStringList arguments;
    QString headerText;
    for (const auto& [name, value] : frame.headers)
        headerText += headerLine(name, value) + "\r\n";
    if (!headerText.isEmpty() && isHttpUrl(frame.source))
        arguments << "-headers" << headerText;
    const QStringList input{"-i", ffmpegLocation(frame.source)};
    // Before "-i", "-ss" seeks; after it, ffmpeg decodes and throws away everything up to that
    // point. With a lead both are used: for 60 s in a .ts file it seeks to 50 s and discards 10 s,
    // the second value being counted from the first.
    if (frame.seekAfterInput)
        arguments += input + QStringList{"-ss", seekText(frame.at)};
    else if (const Duration lead = seekLead(frame.source, frame.at); lead > 0s)
        arguments += QStringList{"-ss", seekText(frame.at - lead)} + input
                     + QStringList{"-ss", seekText(lead)};
    else
        arguments += QStringList{"-ss", seekText(frame.at)} + input;
    return arguments + videoOnly() + rawPictures(1);
}

// Cuts ffmpeg's output into pictures and has each encoded while the next is being decoded.
class TileCutter {
public:
    explicit TileCutter(int height) : height_(height) {}

    void append(const QByteArray& output)
    {
        const qsizetype pictureBytes = kRowBytes * height_;
        pending_ += output;
        // Output arrives in blocks that need not end where a picture does. With pictures of 278784
        // bytes, 300000 pending bytes give one tile and leave 21216 for the next call. An
        // incomplete picture at the very end never becomes a tile.
        while (pending_.size() >= pictureBytes) {
            tiles_.push_back(encodePreviewBgra(pending_.first(pictureBytes), layoutOf(height_)));
            pending_.remove(0, pictureBytes);
        }
    }

    const std::vector<Future<std::optional<QByteArray>>>& tiles() const { return tiles_; }

private:
    int height_;
    QByteArray pending_;
    std::vector<Future<std::optional<QByteArray>>> tiles_;
};

QString whyNoChunk(const ChunkRequest& chunk, const ProcessResult& run)
{
    // The order matters: a run that timed out or never started has no exit code worth reporting.
    // The last case is a run that succeeded without one whole picture, as for a chunk past the end
    // of the file.
    if (run.end == End::TimedOut)
        return QString("异常：ffmpeg 抽帧超时（%1s 起 %2 秒）")
            .arg(chunk.startSecond)
            .arg(chunk.seconds);
    if (run.end == End::FailedToStart)
        return "异常：" + run.errorText;
    if (!run.succeeded())
        return QString("失败（exit=%1）：").arg(run.exitCode) + run.errorText;
    return "没有取到画面：" + run.errorText;
}

Task<std::optional<ThumbnailPack>> makeChunk(QString executable, ChunkRequest chunk)
{
    // A height of 0 would make a picture 0 bytes long, and the loop in `TileCutter::append` would
    // never end.
    if (chunk.seconds <= 0 || chunk.height <= 0)
        co_return std::nullopt;
    TileCutter cutter(chunk.height);
    // The time limit grows with the chunk but is at least 30 s: 60 seconds of film get 140 s, 4
    // seconds get 30 s. The callback refers to `cutter`, which therefore has to outlive the run.
    const ProcessResult run =
        co_await runFfmpeg({.program = executable,
                            .arguments = chunkArguments(chunk),
                            .timeout = std::max(30s, chunk.seconds * 2s + 20s),
                            .onOutput = [&](const QByteArray& bytes) { cutter.append(bytes); }});
    cutter.append(run.output);
    if (!run.succeeded() || cutter.tiles().empty()) {
        logChunkProblem(chunk.startSecond, whyNoChunk(chunk, run));
        co_return std::nullopt;
    }
    ThumbnailPack pack{
        .startSecond = chunk.startSecond, .width = kPreviewWidth, .height = chunk.height};
    // The tiles are awaited in the order they were cut, whichever is encoded first, because a
    // frame's place in the pack is its second. Leaving out a failed tile would shift all later
    // ones, so the whole pack is given up.
    for (const auto& tile : cutter.tiles()) {
        const std::optional<QByteArray> jpeg = co_await tile;
        if (!jpeg) {
            logChunkProblem(chunk.startSecond, "编码失败：" + run.errorText);
            co_return std::nullopt;
        }
        pack.frames.append(*jpeg);
    }
    co_return pack;
}

Task<std::optional<int>> measureHeight(QString executable, int threads, QString path)
{
    const QStringList input{"-ss", "0", "-i", ffmpegLocation(path)};
    // Uses the same scale filter as the chunks, so the height is rounded the same way and fits
    // their pictures exactly.
    const ProcessResult run = co_await runFfmpeg(
        {.program = executable,
         .arguments = threadLimit(threads) + input + videoOnly() + rawPictures(1),
         .timeout = kProbeLimit});
    if (run.succeeded() && !run.output.isEmpty())
        co_return heightOf(run.output);
    if (run.end == End::FailedToStart)
        debugLog("[thumbnails] 探测画面尺寸异常：" + run.errorText);
    else
        debugLog(QString("[thumbnails] 探测画面尺寸失败（exit=%1）：").arg(run.exitCode)
                 + run.errorText);
    co_return std::nullopt;
}

Task<std::optional<QByteArray>> takeFrame(QString executable, FrameRequest frame)
{
    if (frame.at < 0s)
        co_return std::nullopt;
    const ProcessResult run = co_await runFfmpeg(
        {.program = executable, .arguments = frameArguments(frame), .timeout = frame.timeout});
    // The output decides, not the exit code: a picture in whole rows is used even if ffmpeg
    // reported an error. A run that timed out has its output cleared and ends up in the log below.
    if (const auto height = heightOf(run.output))
        co_return co_await encodePreviewBgra(run.output, layoutOf(*height));
    const QString line = run.end == End::FailedToStart ? "[thumbnails] 精确帧提取异常（%1ms）："
                                                       : "[thumbnails] 精确帧没取到画面（%1ms）：";
    debugLog(line.arg(wholeMilliseconds(frame.at)) + run.errorText);
    co_return std::nullopt;
}

}  // namespace

void logChunkProblem(int startSecond, const QString& problem)
{
    debugLog(QString("[thumbnails] 生成 %1s 段").arg(startSecond) + problem);
}

Task<std::optional<ThumbnailPack>>
FfmpegThumbnailExtractor::extractChunk(ChunkRequest request) const
{
    // The coroutine gets its own copy of the path, so the task does not depend on this object.
    return makeChunk(executable_, std::move(request));
}

Task<std::optional<int>> FfmpegThumbnailExtractor::probeHeight(int threads, QString path) const
{
    return measureHeight(executable_, threads, std::move(path));
}

Task<std::optional<QByteArray>> FfmpegThumbnailExtractor::extractFrame(FrameRequest request) const
{
    return takeFrame(executable_, std::move(request));
}

}  // namespace vl
