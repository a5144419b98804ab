#pragma once

#include "vl_async/future.h"
#include "vl_ocr/band_sampler.h"

#include <QTemporaryDir>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace vl {

class Worker;

constexpr Duration kFrame = Duration(1s) / kFramesPerSecond;

// The PPM files that ffmpeg writes to a named pipe, read on a thread of their own as they come, so
// that ffmpeg never waits on them, to be taken in order on the thread that reads its output.
class FramesFromPipe {
public:
    // The pipe is open for reading before ffmpeg starts, so that ffmpeg never waits to open it,
    // and the reader never waits for a writer that does not come.
    FramesFromPipe();
    ~FramesFromPipe();

    bool isOpen() const { return pipe_ >= 0; }
    const QString& path() const { return path_; }

    // The frames written since the last call, and how many were written before them.
    std::pair<std::int64_t, std::deque<QByteArray>> take();

    // Waits for the reader once ffmpeg has ended, whether it opened the pipe or not: a writer
    // that comes and goes ends the reading of a pipe that none had opened.
    void close();

private:
    void readAll();

    QTemporaryDir folder_;
    QString path_ = folder_.filePath("frames");
    int pipe_ = -1;
    std::mutex mutex_;
    std::deque<QByteArray> frames_;  // the last written, not taken
    std::int64_t written_ = 0;
    std::thread reader_;
};

// The file that the frames of looks go to beyond what memory holds. It is made, written, read and
// removed on a worker of its own, in the order the calls come, for the window's thread may not wait
// on the disk. A frame waits in memory until the worker has written it; while the frames that wait
// hold `kMostWaitingBytes`, those that come are not queued, and the looks that take them decode
// them again. Holding the pass until the disk catches up would hold up the reading of every
// sample, which all lanes wait for, where a frame not kept costs only the looks about it. Once a
// write fails, no frame is written after it, and none of those is in the file.
class FrameFile {
public:
    static constexpr qint64 kMostWaitingBytes = 64 * 1024 * 1024;

    // The file is made in `folder`, once the first frame comes; where `folder` is empty, in the
    // system's temporary folder or the user's cache, whichever is on a disk.
    explicit FrameFile(QString folder);
    // The writes not yet made are not made: the worker closes and removes the file, and the
    // worker's own end waits on a thread of the shared pool.
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;

    // Queues `frame`, the one at `number` in the film's grid of frames, to be written after those
    // queued before, unless too many bytes wait, a write has failed, or the file would grow beyond
    // `most` bytes. Where it will lie in the file, if queued.
    std::optional<std::pair<qint64, qsizetype>> write(std::int64_t number, QByteArray frame,
                                                      qint64 most);

    // The numbers of the frames queued that are not in the file, once every write queued before
    // has been made or has failed.
    Future<std::vector<std::int64_t>> unwritten();

    // The bytes at `places` (where each begins and how many), read after the writes queued
    // before; none where any read fails.
    Future<std::optional<std::vector<QByteArray>>>
    read(std::vector<std::pair<qint64, qsizetype>> places);

private:
    struct State;

    std::shared_ptr<State> state_;  // touched by the worker alone, but for its atomics
    std::unique_ptr<Worker> worker_;
    qint64 end_ = 0;  // where the next frame queued will lie
};

// Chooses which frames of a pass to keep from the samples written so far: those about each sample
// whose bright pixels differ clearly from the sample before, by more than grain. A closer look
// between two samples of lines that differ, with at most `kLongestRunOfACloserLook` between them,
// takes the frames from the middle of the first to the middle of the last: over a picture without
// bright pixels of its own, the first is the last of the line before a change, or the one before it
// where that rose or faded, and the last the first of the line after the next change, or the one
// after it.
class FrameChoice {
public:
    FrameChoice(Duration from, Duration seek) : from_(from), seek_(seek) {}

    void noteSamples(const std::vector<BandSample>& samples);

    // Whether the frame at `number` in the pass is kept. `ended`: no sample follows those noted.
    std::optional<bool> isWanted(std::int64_t number, bool ended) const;

private:
    Duration from_;
    Duration seek_;
    std::int64_t seen_ = 0;
    std::vector<int> previous_;
    std::vector<std::int64_t> changes_;
    std::vector<std::pair<std::int64_t, std::int64_t>> wanted_;  // samples, first and last
};

}  // namespace vl
