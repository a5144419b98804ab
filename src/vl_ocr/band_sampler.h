#pragma once

#include "vl_async/future.h"
#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_core/time.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vl {

// A first look at the video takes one frame of each interval; a closer one, between two frames
// that read differently, takes those of the steps in between.
constexpr Duration kSampleInterval = 1200ms;
constexpr int kStepsPerInterval = 4;
constexpr Duration kSampleStep = kSampleInterval / kStepsPerInterval;

// The subtitle band of the frame in the middle of one step.
struct BandSample {
    Duration start{};  // of the step
    QByteArray image;  // a PPM file
};

// The time of the first frame that the samples from `from` on are made of: the median of the
// first reaches back.
Duration firstFrameNeededFor(Duration from);

// The samples of up to `count` steps from `from` on; fewer where the video ends. `length` is how
// long the film is thought to be, or zero where that is not known. Cancelling the task kills
// ffmpeg.
Task<Result<std::vector<BandSample>>> sampleBands(QString ffmpeg, QString path, Duration from,
                                                  int count, Duration length);

// Runs of samples of one film, each of `count` steps from `from` on, that follow each other
// without a gap: each begins at the step with which the one before ends, or before it.
struct SampleRun {
    Duration from;
    int count;
    Promise<Result<std::vector<BandSample>>> samples;
};

struct FrameSpan;
class FrameFile;

// The frames of closer looks that a pass of `sampleBandsInRuns` keeps as it decodes them. A closer
// look falls where the subtitle changes, between samples that read differently, and takes the
// frames from the middle of the sample before to the middle of the one after; decoded again from
// the key frame before it, as in a film of P-frames alone over noise at a high rate, that costs
// as much as the pass did. So the pass keeps the frames about each sample whose bright pixels,
// those of white or light letters, differ from the sample before, and drops the rest: a film whose
// subtitle changes seldom keeps few. The first `mostInMemory` bytes of them are held in memory,
// and the others go to a temporary file on a disk, up to `mostInFile` bytes and half the room free
// there: a band of 1080 lines over grain fills memory with them in RGB in a quarter of a minute,
// and where the film has a single key frame, a look beyond that decoded the film again from its
// start. Frames kept as decoded hold twice as many looks in memory, yet over grain with many short
// lines a 720p film filled it within half a minute, and the looks after that decoded the rest of
// the film again. Several passes side by side, each of a part of the film, can keep theirs in one,
// within those bounds.
struct KeptFrames {
    KeptFrames();
    ~KeptFrames();

    qsizetype mostInMemory = 160 * 1024 * 1024;
    qint64 mostInFile = qint64{1024} * 1024 * 1024;
    QString folder;  // of the file; the system's temporary folder or the user's cache if empty

    // Whether the frames are kept as the film decodes them, the planes of 4:2:0 YUV in a PGM file
    // (see `keepsFramesAsDecoded`), which holds half the bytes of an RGB one, and so twice the
    // looks: `framesAsLooksTakeThem` makes them what a look takes.
    bool asDecoded = false;

    // Whether every frame of `span` is kept, once every pass has ended; none is before.
    bool holds(const FrameSpan& span) const;

    // The frames of `span` as `sampleFrames` gives them, where `holds(span)`; none where it does
    // not, or where the file fails to give them back.
    Task<std::optional<std::vector<BandSample>>> framesOf(FrameSpan span) const;

    // Keeps `frame` as the one at `number` in the film's grid of frames, where none is kept there
    // yet and room is left: a frame where the passes of two parts overlap is the same in both.
    // Whether it is kept.
    bool keep(std::int64_t number, const QByteArray& frame);

    // Drops the frames from `first` up to `end`, or all of them, the file too.
    void drop(std::int64_t first, std::int64_t end);
    void dropAll();

    // Once the writes queued so far are made, forgets the frames that the file failed to take.
    Task<> forgetUnwritten();

    Promise<> ended;                          // once every pass has ended
    int passes = 1;                           // that keep their frames here and have not ended
    std::map<std::int64_t, QByteArray> kept;  // in memory, by the frame's place in the grid
    qsizetype bytes = 0;                      // of those in memory
    // Those in `file`: where each begins in it and how long it is.
    std::map<std::int64_t, std::pair<qint64, qsizetype>> spilled;
    std::unique_ptr<FrameFile> file;
};

// Answers each of `runs` with its samples, as `sampleBands` of its start and count gives them, as
// soon as ffmpeg has written the last of them; all of them are decoded in one pass from the first
// run's start on, for a pass of each would decode again the frames from the key frame before its
// start, which lies seconds back in most films. The frames of closer looks likely to be taken go
// to `keep`, if given. Cancelling the task kills ffmpeg.
Task<> sampleBandsInRuns(QString ffmpeg, QString path, std::vector<SampleRun> runs, Duration length,
                         std::shared_ptr<KeptFrames> keep = nullptr);

// Whether the passes of the film at `path` may keep the frames of looks as the film decodes them:
// where its band is no wider than the frames of looks, and its frames made RGB from those planes
// are exactly those made RGB straight from the decoder, as of 8-bit 4:2:0 video of limited range.
// A film of another kind, which those planes would not hold whole, is told by its first frame
// under noise of the test's own, so that the frame holds nearly every level whatever the film
// shows first: on black, a film of full range gives the same bytes either way.
Task<bool> keepsFramesAsDecoded(QString ffmpeg, QString path);

// The frames of looks that `kept` holds as decoded, each made the RGB image that `sampleFrames`
// gives of it, in one run of ffmpeg; RGB frames as they are.
Task<Result<std::vector<std::vector<BandSample>>>>
framesAsLooksTakeThem(QString ffmpeg, std::vector<std::vector<BandSample>> kept);

// The subtitle band of each of the frames of each span, `kFramesPerSecond` of them a second from
// its start, as they are: where a line rises and fades at once, it shows at its strongest in a
// frame or two, which the median of a sample's frames outvotes. Each sample's start is its frame's
// time. A frame is the one the film shows then, whichever seek it is decoded from; so spans that
// decoding from the key frame before each would reach through again are decoded in one pass.
// Cancelling the task kills ffmpeg.
constexpr int kFramesPerSecond = 20;
struct FrameSpan {
    Duration from;
    Duration to;
};

// The frames of the looks' grid that a span holds, one at least.
inline std::int64_t framesIn(const FrameSpan& span)
{
    return std::max<std::int64_t>(1, (span.to - span.from) * kFramesPerSecond / Duration(1s));
}
Task<Result<std::vector<std::vector<BandSample>>>> sampleFrames(QString ffmpeg, QString path,
                                                                std::vector<FrameSpan> spans);

// The times of the key frames from the one before `from` to `to`, from the film's start, found
// from the packets alone, without decoding them; none where ffmpeg fails.
Task<std::optional<std::vector<Duration>>> keyFramesOf(const QString& ffmpeg, const QString& path,
                                                       Duration from, Duration to);

// The pixels of a film as its first frame is stored.
struct StoredPixels {
    int width = 0;      // of the frame; 0 where ffmpeg cannot tell
    double aspect = 1;  // of a pixel, its width to its height
};

Task<StoredPixels> storedPixelsOf(QString ffmpeg, QString path);

// The size of the PPM or PGM file with which `stream` starts, once its header has come; none
// before.
qsizetype firstImageSize(QByteArrayView stream);

// 256 times the luma of each pixel of a sample's image, as the OCR bridge weighs the channels;
// none for an image that is not an RGB one.
std::vector<int> brightnessOf(const QByteArray& image);

// The width and height of a sample's image in pixels; 0 for an image that is not one.
int widthOf(const QByteArray& image);
int heightOf(const QByteArray& image);

// Whether no more pixels differ clearly than compression explains.
bool looksUnchanged(const BandSample& before, const BandSample& after);

// The same of the brightness of two images.
bool looksUnchanged(const std::vector<int>& before, const std::vector<int>& after);

}  // namespace vl
